# Sourced by scripts/windows: builds what the Windows program needs besides
# its own sources (Qt Base, libxlsxwriter, libcsv) from Debian's
# source packages with Debian's MinGW-w64, into a cache folder keyed by the
# sources' versions and the compiler's, so that it is built once per machine.
#
#   VELLORA_CACHE   where the cache lives (default ~/.cache/vellora)
#
# After windows_deps: WIN_PREFIX is the folder holding bin/, lib/, include/,
# plugins/ of Qt and the two libraries.

WIN_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build nsis wine wine64
  libz-mingw-w64-dev fonts-liberation dpkg-dev cmake qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  qt6-translations-l10n unzip zip xvfb xauth x11-utils imagemagick poppler-utils
)
# The recipe below; raise it when a change to it must rebuild the cache.
WIN_RECIPE=3
TOOLCHAIN="$ROOT/packaging/windows/toolchain-mingw64.cmake"

stamp() { date +%H:%M:%S; }
say() { echo "[$(stamp)] windows: $*"; }

# Source packages come from the same archive as the binary ones.
ensure_deb_src() {
  if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:'; then return 0; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  say "aggiungo le sorgenti Debian (deb-src) per bookworm main"
  $sudo tee /etc/apt/sources.list.d/vellora-deb-src.sources >/dev/null <<'EOS'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOS
  $sudo apt-get update -qq
}

src_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

windows_deps() {
  ensure_packages "${WIN_PACKAGES[@]}"
  ensure_deb_src
  local cache="${VELLORA_CACHE:-$HOME/.cache/vellora}"
  local gccv qtv xlsv csvv key
  gccv="$(x86_64-w64-mingw32-g++-posix -dumpversion)"
  qtv="$(src_version qt6-base)"
  xlsv="$(src_version libxlsxwriter)"; csvv="$(src_version libcsv)"
  key="$(printf '%s|' "$WIN_RECIPE" "$gccv" "$qtv" "$xlsv" "$csvv" | sha256sum | cut -c1-12)"
  WIN_PREFIX="$cache/windows-x86_64-$key"
  export VELLORA_WIN_PREFIX="$WIN_PREFIX"
  if [ -f "$WIN_PREFIX/.complete" ]; then
    say "librerie per Windows già pronte in $WIN_PREFIX"
    return 0
  fi
  say "prima costruzione delle librerie per Windows (Qt $qtv, libxlsxwriter $xlsv, libcsv $csvv, MinGW GCC $gccv)"
  say "su 2 processori la prima volta richiede circa 35 minuti; le volte seguenti nulla"
  local t0=$SECONDS
  local work="$cache/work-$key"
  # An interrupted first build resumes at the step it had not finished.
  mkdir -p "$work/src" "$WIN_PREFIX"
  [ -f "$work/.sources" ] || (cd "$work/src" && apt-get source -qq qt6-base libxlsxwriter libcsv >/dev/null 2>"$work/source.log") || {
    cat "$work/source.log" >&2; return 1; }
  touch "$work/.sources"
  local qtsrc xlssrc csvsrc
  qtsrc="$(find "$work/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
  xlssrc="$(find "$work/src" -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -n 1)"
  csvsrc="$(find "$work/src" -maxdepth 1 -type d -name 'libcsv-*' | head -n 1)"

  if [ ! -f "$work/.qtbase" ]; then
  say "Qt Base: configurazione"
  cmake -S "$qtsrc" -B "$work/qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_INSTALL_PREFIX="$WIN_PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
    -DINPUT_openssl=no -DFEATURE_system_zlib=OFF -DFEATURE_tabletevent=OFF \
    >"$work/qtbase-configure.log" 2>&1 || { tail -n 60 "$work/qtbase-configure.log" >&2; return 1; }
  say "Qt Base: compilazione (la parte lunga)"
  cmake --build "$work/qtbase" -j2 >"$work/qtbase-build.log" 2>&1 || {
    tail -n 60 "$work/qtbase-build.log" >&2; return 1; }
  cmake --install "$work/qtbase" >/dev/null
  touch "$work/.qtbase"
  say "Qt Base pronta dopo $((SECONDS - t0)) s"
  fi

  say "libxlsxwriter"
  cmake -S "$xlssrc" -B "$work/xlsxwriter" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_INSTALL_PREFIX="$WIN_PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_OPENSSL_MD5=OFF -DUSE_NO_MD5=OFF \
    >"$work/xlsxwriter.log" 2>&1 &&
    cmake --build "$work/xlsxwriter" -j2 >>"$work/xlsxwriter.log" 2>&1 &&
    cmake --install "$work/xlsxwriter" >/dev/null || { tail -n 60 "$work/xlsxwriter.log" >&2; return 1; }

  say "libcsv"
  mkdir -p "$work/csv"
  x86_64-w64-mingw32-gcc-posix -O2 -c "$csvsrc/libcsv.c" -I"$csvsrc" -o "$work/csv/libcsv.o" &&
    x86_64-w64-mingw32-ar rcs "$WIN_PREFIX/lib/libcsv.a" "$work/csv/libcsv.o" &&
    install -m 644 "$csvsrc/csv.h" "$WIN_PREFIX/include/csv.h" || return 1

  rm -rf "$work"
  touch "$WIN_PREFIX/.complete"
  say "librerie per Windows pronte in $((SECONDS - t0)) s, in $WIN_PREFIX"
}

# minizip (the zip copies of the program folder): the four C files of Debian's
# source package, built into a small cache folder of its own, so that adding
# it never asks for Qt to be built again. zlib is MinGW's (zlib1.dll).
windows_minizip() {
  local cache="${VELLORA_CACHE:-$HOME/.cache/vellora}"
  local gccv mzv key
  gccv="$(x86_64-w64-mingw32-g++-posix -dumpversion)"
  mzv="$(src_version minizip)"
  key="$(printf '%s|' 1 "$gccv" "$mzv" | sha256sum | cut -c1-12)"
  MINIZIP_PREFIX="$cache/windows-x86_64-minizip-$key"
  if [ -f "$MINIZIP_PREFIX/.complete" ]; then return 0; fi
  say "minizip $mzv"
  local work="$cache/work-minizip-$key"
  rm -rf "$work"; mkdir -p "$work" "$MINIZIP_PREFIX/include/minizip" "$MINIZIP_PREFIX/lib"
  (cd "$work" && apt-get source -qq minizip >/dev/null 2>"$work/source.log") || {
    cat "$work/source.log" >&2; return 1; }
  local src
  src="$(find "$work" -maxdepth 1 -type d -name 'minizip-*' | head -n 1)"
  local f
  for f in ioapi zip unzip; do
    x86_64-w64-mingw32-gcc-posix -O2 -DNOCRYPT -DNOUNCRYPT -c "$src/$f.c" -I"$src" -o "$work/$f.o" || return 1
  done
  x86_64-w64-mingw32-ar rcs "$MINIZIP_PREFIX/lib/libminizip.a" "$work"/ioapi.o "$work"/zip.o "$work"/unzip.o &&
    install -m 644 "$src"/ioapi.h "$src"/zip.h "$src"/unzip.h "$src"/crypt.h "$MINIZIP_PREFIX/include/minizip/" || return 1
  rm -rf "$work"
  touch "$MINIZIP_PREFIX/.complete"
}

# Shared by scripts/run and scripts/test: packages, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# Debian packages needed to build and run the program and its tests.
PACKAGES=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsimpleini-dev libxlsxwriter-dev libcsv-dev libminizip-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  poppler-utils unzip
  qt6-translations-l10n
)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installazione dei pacchetti mancanti: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_all [CMAKE_OPTION...]: configures and builds into $BUILD.
build_all() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD" -j2
}

; The Vellora installer (NSIS, Italian), made by scripts/windows:
;
;   makensis -INPUTCHARSET UTF8 -DSOURCE=<portable folder> -DFILES=<files.nsh>
;            -DICON=<vellora.ico> -DOUTFILE=<setup.exe> installer.nsi
;
; files.nsh (written by scripts/windows from the portable folder) holds two
; macros: VELLORA_INSTALL_FILES puts every program file in place,
; VELLORA_REMOVE_FILES deletes those same files and their emptied folders.
;
; Vellora keeps its data (archives, the password store unins000.dll, the
; attached documents, the exports) in its own folder, so it is installed where
; the user can write: by default the user's own programs folder, or any folder
; the user picks, a shared network folder included; never under Program Files.
; Installing again over a folder, and uninstalling, touch only the program's
; own files: the data stay. A silent install: Vellora-3.0-setup.exe /S /D=FOLDER
; (/D last, without quotes, as NSIS wants it).
; The program is 64-bit only; so is its installer.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${FILES}"

!define PRODUCT "Vellora"
!define VERSION "3.0"
!define UNINSTALLER "Disinstalla Vellora.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellora"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vellora"
InstallDirRegKey HKCU "Software\Vellora" "Cartella"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "3.0.0.0"
VIAddVersionKey /LANG=1040 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "© ${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Questa procedura installa ${PRODUCT} ${VERSION}.$\r$\n$\r$\nVellora tiene gli archivi dei condomini, la password e i documenti allegati nella propria cartella: sceglietene una in cui potete scrivere, per esempio quella proposta, una chiavetta USB o una cartella condivisa in rete per più postazioni.$\r$\n$\r$\nSe nella cartella c'è già Vellora, i dati restano come sono: vengono sostituiti soltanto i file del programma."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vellora.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Vellora"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Italian"

; The folder must be one the user can write: the program keeps its data there.
Function CheckFolder
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $0 "$INSTDIR\vellora-prova-scrittura.tmp" w
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION "Nella cartella $INSTDIR non si può scrivere.$\r$\nVellora tiene i dati nella propria cartella: scegliete una cartella in cui potete scrivere (per esempio quella proposta)."
    Abort
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\vellora-prova-scrittura.tmp"
FunctionEnd

Function .onInit
  ; A silent install checks the folder too, and fails rather than half-install.
  ${If} ${Silent}
    ClearErrors
    CreateDirectory "$INSTDIR"
    FileOpen $0 "$INSTDIR\vellora-prova-scrittura.tmp" w
    ${If} ${Errors}
      SetErrorLevel 2
      Quit
    ${EndIf}
    FileClose $0
    Delete "$INSTDIR\vellora-prova-scrittura.tmp"
  ${EndIf}
FunctionEnd

Section "Vellora"
  SetOutPath "$INSTDIR"
  SetOverwrite on
  !insertmacro VELLORA_INSTALL_FILES
  ; The password store is written only where there is none: it may hold a
  ; password the user has changed. An update never replaces it.
  ${IfNot} ${FileExists} "$INSTDIR\unins000.dll"
    File "${SOURCE}\unins000.dll"
  ${EndIf}

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "Software\Vellora" "Cartella" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vellora.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  SetShellVarContext current
  CreateDirectory "$SMPROGRAMS\Vellora"
  CreateShortcut "$SMPROGRAMS\Vellora\Vellora.lnk" "$INSTDIR\Vellora.exe" "" "$INSTDIR\Vellora.exe" 0
  CreateShortcut "$SMPROGRAMS\Vellora\Guida di Vellora.lnk" "$INSTDIR\Guida.pdf"
  CreateShortcut "$SMPROGRAMS\Vellora\Disinstalla Vellora.lnk" "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$DESKTOP\Vellora.lnk" "$INSTDIR\Vellora.exe" "" "$INSTDIR\Vellora.exe" 0
SectionEnd

Section "Uninstall"
  ; Only the program's own files: archives, password store, attached
  ; documents and exports stay in the folder.
  !insertmacro VELLORA_REMOVE_FILES
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  SetShellVarContext current
  Delete "$SMPROGRAMS\Vellora\Vellora.lnk"
  Delete "$SMPROGRAMS\Vellora\Guida di Vellora.lnk"
  Delete "$SMPROGRAMS\Vellora\Disinstalla Vellora.lnk"
  RMDir "$SMPROGRAMS\Vellora"
  Delete "$DESKTOP\Vellora.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Vellora"

  ${If} ${FileExists} "$INSTDIR\*.*"
    MessageBox MB_OK|MB_ICONINFORMATION "Vellora è stato disinstallato.$\r$\nI dati sono rimasti nella cartella $INSTDIR: archivi dei condomini, password, documenti allegati ed esportazioni. Potete copiarli o eliminarli voi." /SD IDOK
  ${EndIf}
SectionEnd

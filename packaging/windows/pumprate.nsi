; SPDX-License-Identifier: MIT
; The Windows installer: pumprate.exe and pumprate-cli.exe into Program Files, a Start-menu entry
; for all users, an entry for pumprate-cli in the installing user's "Send to" menu (发送到), and an
; uninstaller registered with Windows' "Apps" list. Built by makensis from the build (see
; CMakeLists.txt here), which passes the paths and the version:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DEXE=path\pumprate.exe -DCLI_EXE=path\pumprate-cli.exe
;            -DLICENSE=path\LICENSE -DICON=path\pumprate.ico -DOUTFILE=path\pumprate-1.0.0-setup.exe
;            pumprate.nsi
; A 64-bit installer, like the program it installs.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define PRODUCT "Pumprate"
; The "Send to" entry: a catalogue sent to it is rated into NAME.rated.csv beside it.
!define SENDTO_ENTRY "泵效率评定 Pumprate"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\pumprate"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; Program Files: writable by administrators only, so nobody else can replace the program.
InstallDir "$PROGRAMFILES64\pumprate"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The pumprate developers (MIT License)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "${PRODUCT}"
  SetOutPath "$INSTDIR"
  File "${EXE}"
  File "${CLI_EXE}"
  File /oname=LICENSE.txt "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\pumprate.exe"
  ; The Send-to folder is the user's own; the installing user gets the entry.
  SetShellVarContext current
  CreateShortcut "$SENDTO\${SENDTO_ENTRY}.lnk" "$INSTDIR\pumprate-cli.exe"
  SetShellVarContext all

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The pumprate developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pumprate.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  SetShellVarContext current
  Delete "$SENDTO\${SENDTO_ENTRY}.lnk"
  SetShellVarContext all
  Delete "$INSTDIR\pumprate.exe"
  Delete "$INSTDIR\pumprate-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; SPDX-License-Identifier: MIT
; The Windows installer: the packaged files (pumprate.exe, pumprate-cli.exe, the licence) into
; Program Files, a Start-menu entry for all users, an entry for pumprate-cli in the installing
; user's "Send to" menu (发送到), and an uninstaller registered with Windows' "Apps" list. Built by
; makensis from the build (see CMakeLists.txt here), which passes the version, the product's name,
; publisher and copyright, the staging folder, the list of the files in it (FILES: a macro
; PackagedFiles that names each file to a macro given to it), the icon and the output:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DPRODUCT=Pumprate -DPUBLISHER=... -DCOPYRIGHT=...
;            -DSTAGE=dir -DFILES=path/packaged_files.nsh -DICON=path/pumprate.ico
;            -DOUTFILE=path/pumprate-1.0.0-setup.exe pumprate.nsi
;
; The uninstaller names itself in its own version information ("Pumprate uninstaller", which the
; elevation prompt and Task Manager show), so it is made by a run of its own, before the
; installer: with -DEXPORT_UNINSTALLER=path/uninstall.exe makensis writes the uninstaller there
; (its installer, OUTFILE, is not used), and with -DUNINSTALLER=path/uninstall.exe the installer
; installs that file.
!ifndef EXPORT_UNINSTALLER & UNINSTALLER
  !error "name the uninstaller to make (EXPORT_UNINSTALLER) or to install (UNINSTALLER)"
!endif
; A 64-bit installer, like the program it installs.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "${FILES}"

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
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
!ifdef EXPORT_UNINSTALLER
  VIAddVersionKey "FileDescription" "${PRODUCT} uninstaller"
  ; The uninstaller as makensis makes it, before any installer writes it.
  !uninstfinalize 'cp "%1" "${EXPORT_UNINSTALLER}"'
!else
  VIAddVersionKey "FileDescription" "${PRODUCT} installer"
!endif
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef EXPORT_UNINSTALLER
  !insertmacro MUI_UNPAGE_CONFIRM
  !insertmacro MUI_UNPAGE_INSTFILES
!endif
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

!ifdef EXPORT_UNINSTALLER
Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd
!endif

!macro InstallFile Name
  File "${STAGE}/${Name}"
!macroend

!macro RemoveFile Name
  Delete "$INSTDIR\${Name}"
!macroend

Section "${PRODUCT}"
  SetOutPath "$INSTDIR"
!ifdef EXPORT_UNINSTALLER
  ; Only for makensis to make the uninstaller; this installer is never run.
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Return
!else
  !insertmacro PackagedFiles InstallFile
  File "/oname=uninstall.exe" "${UNINSTALLER}"
!endif

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\pumprate.exe"
  ; The Send-to folder is the user's own; the installing user gets the entry.
  SetShellVarContext current
  CreateShortcut "$SENDTO\${SENDTO_ENTRY}.lnk" "$INSTDIR\pumprate-cli.exe" "" "$INSTDIR\pumprate-cli.exe" 0
  SetShellVarContext all

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pumprate.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder holds, uninstaller included, in KiB rounded up, for the Apps list's size.
  ${GetSize} "$INSTDIR" "/S=0B /G=0" $0 $1 $2
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!ifdef EXPORT_UNINSTALLER
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  SetShellVarContext current
  Delete "$SENDTO\${SENDTO_ENTRY}.lnk"
  SetShellVarContext all
  !insertmacro PackagedFiles RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The uninstaller runs from a copy of itself in a folder ~nsuN.tmp of the user's temporary
  ; folder, so that the installed one can be removed; the copy cannot remove itself, and NSIS
  ; leaves it and its folder to the next restart. After a silent uninstall a hidden command
  ; removes both once this process has ended, trying once a second for half a minute: it deletes
  ; this program's own file only, then the folder only if that is empty. Two pings of the machine
  ; itself are the second's wait (Wine has no timeout.exe).
  ${GetParent} "$EXEDIR" $0
  ${If} ${Silent}
  ${AndIf} $0 == $TEMP
    ; Started outside the folder, which cannot be removed while it is a process's current one.
    SetOutPath "$TEMP"
    ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c for /l %n in (1,1,30) do @(ping -n 2 127.0.0.1 >nul & del /f /q "$EXEPATH" 2>nul & if not exist "$EXEPATH" rd "$EXEDIR" 2>nul & if not exist "$EXEDIR" exit )' SW_HIDE
  ${EndIf}
SectionEnd
!endif

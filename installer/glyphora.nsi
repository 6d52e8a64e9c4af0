; The Windows installer: gen_orvi.dll into Winamp's Plugins folder, glyphora.exe beside
; winamp.exe, and an uninstaller that takes both away again.
;   makensis -DBUILD_DIR=<win32 build dir> -DOUT_FILE=<setup exe> glyphora.nsi
; Silent use: setup.exe /S [/D=<Winamp folder>]; uninstall: <Winamp folder>\Plugins\uninstall_glyphora.exe /S
Unicode false
!ifndef BUILD_DIR
  !error "BUILD_DIR (the 32-bit build tree) is required"
!endif
!ifndef OUT_FILE
  !define OUT_FILE "glyphora_setup.exe"
!endif

!define PRODUCT "Kestovan Glyphora Plug-In"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestovan Glyphora Plug-In"
!define UNINSTALLER "uninstall_glyphora.exe"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES\Winamp"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

DirText "Setup will install the ${PRODUCT} into the Winamp folder below (the folder that holds winamp.exe)."

; The folder from which an uninstall string starts: the text up to its last backslash,
; without surrounding quotes.
Function FolderOfCommand
  Exch $0
  Push $1
  Push $2
  StrCpy $1 $0 1
  StrCmp $1 '"' 0 +2
    StrCpy $0 $0 "" 1
  StrLen $2 $0
  loop:
    IntOp $2 $2 - 1
    IntCmp $2 0 none none
    StrCpy $1 $0 1 $2
    StrCmp $1 "\" found loop
  found:
    StrCpy $0 $0 $2
    Goto done
  none:
    StrCpy $0 ""
  done:
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Winamp's folder from the registry: its uninstall entry (machine, then user), then its
; own key. /D= on the command line and the directory page still win.
Function .onInit
  StrCmp $INSTDIR "$PROGRAMFILES\Winamp" 0 keep
  ReadRegStr $0 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp" "UninstallString"
  StrCmp $0 "" 0 fromUninstall
  ReadRegStr $0 HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp" "UninstallString"
  StrCmp $0 "" tryWinampKey
  fromUninstall:
    Push $0
    Call FolderOfCommand
    Pop $0
    StrCmp $0 "" tryWinampKey
    StrCpy $INSTDIR $0
    Goto keep
  tryWinampKey:
    ReadRegStr $0 HKLM "Software\Winamp" ""
    StrCmp $0 "" 0 +2
      ReadRegStr $0 HKCU "Software\Winamp" ""
    StrCmp $0 "" keep
    StrCpy $INSTDIR $0
  keep:
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR\Plugins"
  File "${BUILD_DIR}/plugin/gen_orvi.dll"
  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}/controlpanel/glyphora.exe"
  WriteUninstaller "$INSTDIR\Plugins\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller lives in Plugins: $INSTDIR is that folder, Winamp's is its parent.
Section "Uninstall"
  Delete "$INSTDIR\gen_orvi.dll"
  Delete "$INSTDIR\..\glyphora.exe"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; The Windows installer: gen_orvi.dll into Winamp's Plugins folder, glyphora.exe beside
; winamp.exe, and an uninstaller that takes both away again. Its pages speak Japanese on a
; Japanese system and English elsewhere (Modern UI picks the system's language, else the
; first one loaded).
;   makensis -DBUILD_DIR=<win32 build dir> -DOUT_FILE=<setup exe> [-DTARGET=<stub>] glyphora.nsi
; Silent use: setup.exe /S [/D=<Winamp folder>]; uninstall: <Winamp folder>\Plugins\uninstall_glyphora.exe /S
; The shipped installer is ANSI for Windows 95; TARGET=amd64-unicode builds the same pages
; for 64-bit Wine (the guide's screenshots). This file is UTF-8: makensis turns the
; Japanese texts into Shift-JIS for the ANSI installer.
!ifdef TARGET
  Target ${TARGET}
!else
  Unicode false
!endif
!ifndef BUILD_DIR
  !error "BUILD_DIR (the 32-bit build tree) is required"
!endif
!ifndef OUT_FILE
  !define OUT_FILE "glyphora_setup.exe"
!endif

!define PRODUCT "Kestovan Glyphora Plug-In"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestovan Glyphora Plug-In"
!define UNINSTALLER "uninstall_glyphora.exe"

!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES\Winamp"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(TextDirectory)"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckWinampFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(TextFinish)"
!insertmacro MUI_PAGE_FINISH
; The uninstaller's $INSTDIR is Winamp's folder (un.onInit): the one the user chose.
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(TextUninstallConfirm)"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(TextUninstallFolder)"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.CheckWinampClosed
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: the fallback on a system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString TextDirectory ${LANG_ENGLISH} "Setup will install the ${PRODUCT} into the Winamp folder below (the folder that holds winamp.exe): gen_orvi.dll into its Plugins folder, glyphora.exe beside winamp.exe."
LangString TextDirectory ${LANG_JAPANESE} "${PRODUCT} を、下のWinampのフォルダ（winamp.exe のあるフォルダ）にインストールします。gen_orvi.dll はその中の Plugins フォルダに、glyphora.exe は winamp.exe と同じフォルダに入ります。"
LangString TextWinampNotFound ${LANG_ENGLISH} "Winamp was not found.$\r$\n$\r$\nThere is no winamp.exe in $INSTDIR. Install into this folder anyway?$\r$\nChoose No to pick another folder."
LangString TextWinampNotFound ${LANG_JAPANESE} "Winampが見つかりません。$\r$\n$\r$\n$INSTDIR に winamp.exe がありません。このフォルダにインストールしますか？$\r$\n「いいえ」を押すと、フォルダを選び直せます。"
LangString TextFinish ${LANG_ENGLISH} "The ${PRODUCT} has been installed.$\r$\n$\r$\nStart Winamp again to use it. To change its settings, right-click Winamp's main window and choose Glyphora Plug-In, then Glyphora Plug-In Control Panel.$\r$\n$\r$\nClick Finish to close Setup."
LangString TextFinish ${LANG_JAPANESE} "${PRODUCT} のインストールが終わりました。$\r$\n$\r$\nWinampを起動し直すと、プラグインが働き始めます。設定を変えるには、Winampのメインウィンドウを右クリックし、「Glyphora Plug-In」→「Glyphora Plug-In Control Panel...」を選んでください。$\r$\n$\r$\n「完了」を押すとセットアップを閉じます。"

LangString TextNotJapanese ${LANG_ENGLISH} "This computer's system locale is not Japanese.$\r$\n$\r$\nThe plug-in starts only with a Japanese system locale; until then Winamp shows $\"Unsupported Operating System$\" when it starts and runs without the plug-in. On Windows NT, 2000, XP and later set $\"Language for non-Unicode programs$\" to Japanese; Windows 95, 98 and Me need their Japanese edition.$\r$\n$\r$\nInstall anyway?"
LangString TextNotJapanese ${LANG_JAPANESE} "このコンピュータのシステムロケールは日本語ではありません。$\r$\n$\r$\nプラグインはシステムロケールが日本語のときだけ動きます。それまでは、Winampの起動時に「Unsupported Operating System」というメッセージが出て、Winampはプラグインなしで動きます。Windows NT、2000、XP以降では「Unicode対応ではないプログラムの言語」を日本語にしてください。Windows 95、98、Meでは日本語版のWindowsが必要です。$\r$\n$\r$\nインストールを続けますか？"
LangString TextWinampRunning ${LANG_ENGLISH} "Winamp is running.$\r$\n$\r$\nSetup cannot replace the plug-in while Winamp uses it. Close Winamp, then choose Retry. Choose Cancel to go back without installing."
LangString TextWinampRunning ${LANG_JAPANESE} "Winampが起動しています。$\r$\n$\r$\nWinampがプラグインを使っているあいだは、ファイルを置き換えられません。Winampを終了してから「再試行」を押してください。「キャンセル」を押すと、インストールせずに前の画面に戻ります。"
LangString TextUninstallRunning ${LANG_ENGLISH} "Winamp is running.$\r$\n$\r$\nThe plug-in cannot be removed while Winamp uses it. Close Winamp, then choose Retry. Choose Cancel to go back without uninstalling."
LangString TextUninstallRunning ${LANG_JAPANESE} "Winampが起動しています。$\r$\n$\r$\nWinampがプラグインを使っているあいだは、プラグインを削除できません。Winampを終了してから「再試行」を押してください。「キャンセル」を押すと、アンインストールせずに前の画面に戻ります。"
LangString TextUninstallConfirm ${LANG_ENGLISH} "The ${PRODUCT} (gen_orvi.dll in the Plugins folder and glyphora.exe) will be removed from the Winamp folder below. Your settings stay in the registry. Close Winamp before you go on."
LangString TextUninstallConfirm ${LANG_JAPANESE} "下のWinampのフォルダから ${PRODUCT}（Plugins フォルダの gen_orvi.dll と glyphora.exe）を削除します。レジストリの設定は残ります。先に Winamp を終了してください。"
LangString TextUninstallFolder ${LANG_ENGLISH} "Winamp folder:"
LangString TextUninstallFolder ${LANG_JAPANESE} "Winampのフォルダ："

; A running Winamp holds gen_orvi.dll open: it must be closed before the plug-in's files
; are replaced or removed. Pushes 1 when no Winamp window is left, 0 when the user gave up
; (a silent run gives up at once).
!macro WINAMP_CLOSED_FUNCTION PREFIX TEXT
Function ${PREFIX}WinampClosed
  Push $0
  retry:
    FindWindow $0 "Winamp v1.x"
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TEXT}" /SD IDCANCEL IDRETRY retry
    Pop $0
    Push 0
    Return
  closed:
    Pop $0
    Push 1
FunctionEnd
!macroend
!insertmacro WINAMP_CLOSED_FUNCTION "" "$(TextWinampRunning)"
!insertmacro WINAMP_CLOSED_FUNCTION "un." "$(TextUninstallRunning)"

; Leaving the folder page: a folder without winamp.exe is most likely the wrong one; a
; system locale other than Japanese keeps the plug-in from starting (said, not refused:
; the locale may change later); a running Winamp keeps its plug-in open.
Function CheckWinampFolder
  IfFileExists "$INSTDIR\winamp.exe" found
  MessageBox MB_YESNO|MB_ICONEXCLAMATION "$(TextWinampNotFound)" /SD IDYES IDYES found
  Abort
  found:
  System::Call "kernel32::GetSystemDefaultLCID() i .r0"
  IntOp $0 $0 & 0xFFFF
  IntCmp $0 0x0411 japanese
  MessageBox MB_YESNO|MB_ICONEXCLAMATION "$(TextNotJapanese)" /SD IDYES IDYES japanese
  Abort
  japanese:
  Call WinampClosed
  Pop $0
  StrCmp $0 1 +2
  Abort
FunctionEnd

; Leaving the uninstaller's confirm page.
Function un.CheckWinampClosed
  Call un.WinampClosed
  Pop $0
  StrCmp $0 1 +2
  Abort
FunctionEnd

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
  ; Silent installs skip the folder page: the same check before any file is written.
  Call WinampClosed
  Pop $0
  StrCmp $0 1 +3
    DetailPrint "$(TextWinampRunning)"
    Abort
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

; The uninstaller lives in Plugins; its pages and its work use Winamp's folder, the parent.
Function un.onInit
  ${un.GetParent} "$INSTDIR" $0
  StrCmp $0 "" +2
    StrCpy $INSTDIR $0
FunctionEnd

Section "Uninstall"
  Call un.WinampClosed
  Pop $0
  StrCmp $0 1 +3
    DetailPrint "$(TextUninstallRunning)"
    Abort
  Delete "$INSTDIR\Plugins\gen_orvi.dll"
  Delete "$INSTDIR\glyphora.exe"
  Delete "$INSTDIR\Plugins\${UNINSTALLER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

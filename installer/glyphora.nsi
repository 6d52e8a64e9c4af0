; The Windows installer: gen_orvi.dll into Winamp's Plugins folder, glyphora.exe beside
; winamp.exe, and an uninstaller that takes both away again. Its pages speak Japanese where
; the ANSI code page is 932 and English elsewhere: the ANSI installer's Japanese texts are
; Shift-JIS, which any other code page would show as mojibake, whatever the UI language.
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
!define PUBLISHER "Kestovan"
; The version is the plug-in's own, as its message boxes' caption names it (makensis
; reads from the folder of this script).
!searchparse /file "../plugin/core/plugin_message.h" `kPluginTitle = "${PRODUCT} v` VERSION `"`
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestovan Glyphora Plug-In"
!define UNINSTALLER "uninstall_glyphora.exe"

!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT}"
Caption "$(TextCaption)"
UninstallCaption "$(TextUninstallCaption)"
BrandingText "${PRODUCT} v${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES\Winamp"
RequestExecutionLevel admin
; UNCOMPRESSED (scripts/test.d/installer-texts.sh) leaves the compiled strings readable.
!ifdef UNCOMPRESSED
  SetCompress off
!else
  SetCompressor /SOLID lzma
!endif
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "$(TextAbortWarning)"
!define MUI_WELCOMEPAGE_TITLE "$(TextWelcomeTitle)"
!define MUI_WELCOMEPAGE_TEXT "$(TextWelcome)"
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(TextDirectory)"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckWinampFolder
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(TextAborted)"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(TextFinishTitle)"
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

; NSIS's Japanese file has the uninstall button in half-width katakana; every other
; button is full width.
LangString ^UninstallBtn ${LANG_JAPANESE} "アンインストール(&U)"

LangString TextCaption ${LANG_ENGLISH} "${PRODUCT} v${VERSION} Setup"
LangString TextCaption ${LANG_JAPANESE} "${PRODUCT} v${VERSION} インストーラ"
LangString TextUninstallCaption ${LANG_ENGLISH} "${PRODUCT} v${VERSION} Uninstall"
LangString TextUninstallCaption ${LANG_JAPANESE} "${PRODUCT} v${VERSION} アンインストーラ"
LangString TextWelcomeTitle ${LANG_ENGLISH} "Welcome to the ${PRODUCT} v${VERSION} Setup"
LangString TextWelcomeTitle ${LANG_JAPANESE} "${PRODUCT} v${VERSION} のインストール"
LangString TextWelcome ${LANG_ENGLISH} "This installs the ${PRODUCT} v${VERSION} into your Winamp 2.x folder.$\r$\n$\r$\nClose Winamp before you go on: Setup cannot replace the plug-in while Winamp uses it.$\r$\n$\r$\nClick Next to continue."
LangString TextWelcome ${LANG_JAPANESE} "${PRODUCT} v${VERSION} を Winamp 2.x のフォルダにインストールします。$\r$\n$\r$\n先に Winamp を終了してください。Winamp がプラグインを使っているあいだは、ファイルを置き換えられません。$\r$\n$\r$\n続けるには「次へ」を押してください。"
LangString TextAbortWarning ${LANG_ENGLISH} "Are you sure you want to quit the ${PRODUCT} Setup?"
LangString TextAbortWarning ${LANG_JAPANESE} "${PRODUCT} のインストールを中止しますか？"
LangString TextAborted ${LANG_ENGLISH} "Setup was not completed successfully."
LangString TextAborted ${LANG_JAPANESE} "インストールは正常に完了しませんでした。"
LangString TextDirectory ${LANG_ENGLISH} "Setup will install the ${PRODUCT} into the Winamp folder below (the folder that holds winamp.exe): gen_orvi.dll into its Plugins folder, glyphora.exe beside winamp.exe."
LangString TextDirectory ${LANG_JAPANESE} "${PRODUCT} を、下の Winamp のフォルダ（winamp.exe のあるフォルダ）にインストールします。gen_orvi.dll はその中の Plugins フォルダに、glyphora.exe は winamp.exe と同じフォルダに入ります。"
LangString TextWinampNotFound ${LANG_ENGLISH} "Winamp was not found.$\r$\n$\r$\nThere is no winamp.exe in $INSTDIR. Install into this folder anyway?$\r$\nChoose No to pick another folder."
LangString TextWinampNotFound ${LANG_JAPANESE} "Winamp が見つかりません。$\r$\n$\r$\n$INSTDIR に winamp.exe がありません。このフォルダにインストールしますか？$\r$\n「いいえ」を押すと、フォルダを選び直せます。"
LangString TextFinishTitle ${LANG_ENGLISH} "The ${PRODUCT} v${VERSION} is installed"
LangString TextFinishTitle ${LANG_JAPANESE} "${PRODUCT} v${VERSION} のインストールの完了"
LangString TextFinish ${LANG_ENGLISH} "The ${PRODUCT} has been installed.$\r$\n$\r$\nIt works from the next time you start Winamp. To change its settings, right-click Winamp's main window and choose Glyphora Plug-In, then Glyphora Plug-In Control Panel.$\r$\n$\r$\nClick Finish to close Setup."
LangString TextFinish ${LANG_JAPANESE} "${PRODUCT} のインストールが終わりました。$\r$\n$\r$\nWinamp を起動すると使えるようになります。設定を変えるには、Winamp のメインウィンドウを右クリックし、「Glyphora Plug-In」→「Glyphora Plug-In Control Panel...」を選んでください。$\r$\n$\r$\n「完了」を押すとインストーラを閉じます。"

LangString TextNotJapanese ${LANG_ENGLISH} "This computer's system locale is not Japanese.$\r$\n$\r$\nThe plug-in starts only with a Japanese system locale; until then Winamp shows $\"Unsupported Operating System$\" when it starts and runs without the plug-in. Set the system locale to Japanese, then restart Windows:$\r$\n- Windows NT 4.0: Control Panel, Regional Settings: Japanese, tick $\"Set as system default locale$\".$\r$\n- Windows 2000: Control Panel, Regional Options, General: $\"Set default...$\", Japanese.$\r$\n- Windows XP: Regional and Language Options, Languages: first tick $\"Install files for East Asian languages$\"; then Advanced: $\"Language for non-Unicode programs$\", Japanese.$\r$\n- Windows Vista to 11: Control Panel, Region, Administrative: $\"Change system locale...$\", Japanese (Japan); on Windows 10 and 11 leave $\"Beta: Use Unicode UTF-8 for worldwide language support$\" unticked.$\r$\nWindows 95, 98 and Me need their Japanese edition.$\r$\n$\r$\nInstall anyway?"
LangString TextNotJapanese ${LANG_JAPANESE} "このコンピュータのシステムロケールは日本語ではありません。$\r$\n$\r$\nプラグインはシステムロケールが日本語のときだけ動きます。それまでは、Winamp の起動時に「Unsupported Operating System」というメッセージが出て、Winamp はプラグインなしで動きます。システムロケールを日本語にして、Windows を再起動してください。$\r$\n・Windows NT 4.0：コントロール パネルの「Regional Settings」で Japanese を選び、「Set as system default locale」にチェックを付けます。$\r$\n・Windows 2000：「地域のオプション」の「全般」タブで「既定値の設定」を押し、日本語を選びます。$\r$\n・Windows XP：先に「地域と言語のオプション」の「言語」タブで「東アジア言語のファイルをインストールする」にチェックを付けます。そのあと「詳細設定」タブの「Unicode 対応ではないプログラムの言語」で日本語を選びます。$\r$\n・Windows Vista ～ 11：「地域」の「管理」タブで「システム ロケールの変更」を押し、日本語 (日本) を選びます。Windows 10 と 11 では「ベータ: ワールドワイド言語サポートで Unicode UTF-8 を使用」のチェックを外します。$\r$\nWindows 95、98、Me では日本語版の Windows が必要です。$\r$\n$\r$\nインストールを続けますか？"
LangString TextWinampRunning ${LANG_ENGLISH} "Winamp is running.$\r$\n$\r$\nSetup cannot replace the plug-in while Winamp uses it. Close Winamp, then choose Retry. Choose Cancel to go back without installing."
LangString TextWinampRunning ${LANG_JAPANESE} "Winamp が起動しています。$\r$\n$\r$\nWinamp がプラグインを使っているあいだは、ファイルを置き換えられません。Winamp を終了してから「再試行」を押してください。「キャンセル」を押すと、インストールせずに前の画面に戻ります。"
LangString TextUninstallRunning ${LANG_ENGLISH} "Winamp is running.$\r$\n$\r$\nThe plug-in cannot be removed while Winamp uses it. Close Winamp, then choose Retry. Choose Cancel to go back without uninstalling."
LangString TextUninstallRunning ${LANG_JAPANESE} "Winamp が起動しています。$\r$\n$\r$\nWinamp がプラグインを使っているあいだは、プラグインを削除できません。Winamp を終了してから「再試行」を押してください。「キャンセル」を押すと、アンインストールせずに前の画面に戻ります。"
LangString TextUninstallConfirm ${LANG_ENGLISH} "The ${PRODUCT} (gen_orvi.dll in the Plugins folder and glyphora.exe) will be removed from the Winamp folder below. Your settings stay in the registry. Close Winamp before you go on."
LangString TextUninstallConfirm ${LANG_JAPANESE} "下の Winamp のフォルダから ${PRODUCT}（Plugins フォルダの gen_orvi.dll と glyphora.exe）を削除します。レジストリの設定は残ります。先に Winamp を終了してください。"
LangString TextUninstallFolder ${LANG_ENGLISH} "Winamp folder:"
LangString TextUninstallFolder ${LANG_JAPANESE} "Winamp のフォルダ："

; Japanese only where the ANSI code page is Shift-JIS; the system's UI language does not
; matter, since the texts are stored in the code page and drawn in it.
!macro LANGUAGE_BY_CODE_PAGE_FUNCTION PREFIX
Function ${PREFIX}LanguageByCodePage
  Push $0
  System::Call "kernel32::GetACP() i .r0"
  StrCpy $LANGUAGE ${LANG_ENGLISH}
  IntCmp $0 932 0 +2 +2
    StrCpy $LANGUAGE ${LANG_JAPANESE}
  Pop $0
FunctionEnd
!macroend
!insertmacro LANGUAGE_BY_CODE_PAGE_FUNCTION ""
!insertmacro LANGUAGE_BY_CODE_PAGE_FUNCTION "un."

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
  Call LanguageByCodePage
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller lives in Plugins; its pages and its work use Winamp's folder, the parent.
Function un.onInit
  Call un.LanguageByCodePage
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

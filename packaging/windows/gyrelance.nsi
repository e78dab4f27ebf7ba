; The Windows installer, made by scripts/pack_windows.sh with makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=folder -DFILES=lists -DOUTFILE=setup.exe \
;     -DICON=gyrelance.ico -DCAPTION="the game window's caption" gyrelance.nsi
; STAGE holds what the zip holds: the two programs, the pictures and sounds,
; LICENSE.txt and README.txt.
;
; Installs for the current user only (the user's own programs folder, the
; entries under the user's registry, no administrator asked) or for everyone
; (Program Files, the machine's registry; asks for administrator rights when
; the player chooses it). The setup itself never runs elevated: for everyone
; it starts an elevated copy of itself and waits for it, so that "Play now"
; still starts the game as the player.
;   /S           silent, for the current user unless told otherwise
;   /CurrentUser /AllUsers   the choice, on the command line
;   /D=folder    the folder (last on the command line)
; Setup and uninstall refuse to go on while the game runs: they ask the
; player to close it, and a silent one ends with status 3.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware false
RequestExecutionLevel user

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include TextFunc.nsh

!define PRODUCT "Gyrelance"
!define PUBLISHER "The Gyrelance developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gyrelance"
!define PRODUCT_KEY "Software\Gyrelance"
; The status of a silent setup or uninstall that found the game running.
!define GAME_RUNNING_STATUS 3

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Gyrelance developers. MIT License."

; "CurrentUser" or "AllUsers".
Var Mode
; The folder /D gave, which every choice keeps.
Var ChosenDir
; Set in the elevated copy: the file its waiting parent reads afterwards.
Var ReportFile
Var PlayAfterwards
Var Installed
Var RadioCurrentUser
Var RadioAllUsers

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Play ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
Page custom ModePageShow ModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The game's window, found by its class and caption. A running game holds
; its program open and would be left out of date or half removed.
!macro GAME_CLOSED_CHECK PREFIX
Function ${PREFIX}EnsureGameClosed
  again:
    FindWindow $0 "OpenGL" "${CAPTION}"
    ${If} $0 == 0
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${GAME_RUNNING_STATUS}
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} is running. Close the game, then choose Retry." IDRETRY again
    SetErrorLevel ${GAME_RUNNING_STATUS}
    Quit
FunctionEnd
!macroend
!insertmacro GAME_CLOSED_CHECK ""
!insertmacro GAME_CLOSED_CHECK "un."

; The shell folders, the registry root (SHCTX) and the default folder of
; each choice.
Function UseCurrentUser
  StrCpy $Mode CurrentUser
  SetShellVarContext current
  ; FOLDERID_UserProgramFiles, the user's own programs folder.
  GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
  ${EndIf}
  StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
  ReadRegStr $0 HKCU "${PRODUCT_KEY}" "InstallDir"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${If} $ChosenDir != ""
    StrCpy $INSTDIR $ChosenDir
  ${EndIf}
FunctionEnd

Function UseAllUsers
  StrCpy $Mode AllUsers
  SetShellVarContext all
  StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ReadRegStr $0 HKLM "${PRODUCT_KEY}" "InstallDir"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${If} $ChosenDir != ""
    StrCpy $INSTDIR $ChosenDir
  ${EndIf}
FunctionEnd

; True (in $0) when this process may write for everyone.
Function IsAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; The install for everyone, by an elevated copy of this setup: Windows asks
; for administrator rights once, for it alone. Waits for it, takes over its
; outcome, and starts the game here, as the player, when it was asked to.
; Returns only when the copy did not install (the rights were refused, or
; the player cancelled it) and this setup shows its pages: the player may
; choose again.
Function InstallElevatedAndQuit
  StrCpy $1 "/AllUsers /Elevated=$\"$PLUGINSDIR\elevated.txt$\""
  ${If} ${Silent}
    StrCpy $1 "$1 /S"
  ${EndIf}
  ${If} $ChosenDir != ""
    StrCpy $1 "$1 /D=$ChosenDir"
  ${EndIf}
  Delete "$PLUGINSDIR\elevated.txt"
  ExecShellWait "runas" "$EXEPATH" "$1"
  ; The copy writes its folder and whether to play once it has installed.
  ClearErrors
  FileOpen $2 "$PLUGINSDIR\elevated.txt" r
  ${If} ${Errors}
    ${If} ${Silent}
    ${OrIf} $HWNDPARENT == 0
      SetErrorLevel 2
      Quit
    ${EndIf}
    ShowWindow $HWNDPARENT ${SW_SHOW}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "${PRODUCT} was not installed for everyone: that needs administrator rights."
    Return
  ${EndIf}
  FileRead $2 $3
  FileRead $2 $4
  FileClose $2
  ${TrimNewLines} $3 $3
  ${TrimNewLines} $4 $4
  ${If} $4 == "play"
    SetOutPath $3
    Exec '"$3\gyrelance.exe"'
  ${EndIf}
  SetErrorLevel 0
  Quit
FunctionEnd

Function .onInit
  InitPluginsDir
  StrCpy $ChosenDir $INSTDIR
  StrCpy $PlayAfterwards 0
  StrCpy $Installed 0
  Call EnsureGameClosed
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/Elevated=" $ReportFile
  ${If} ${Errors}
    StrCpy $ReportFile ""
  ${EndIf}
  ; Per user unless told otherwise, on the command line or the next page.
  Call UseCurrentUser
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    Call IsAdministrator
    ${If} $0 == 0
    ${AndIf} $ReportFile == ""
      Call InstallElevatedAndQuit
    ${EndIf}
    Call UseAllUsers
  ${EndIf}
FunctionEnd

; The choice, unless the command line made it.
Function ModePageShow
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    Abort
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose users" "Choose for whom to install ${PRODUCT}."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "Install ${PRODUCT} for:"
  Pop $0
  ${NSD_CreateRadioButton} 10u 30u 100% 12u "&Only me (no administrator rights needed)"
  Pop $RadioCurrentUser
  ${NSD_CreateRadioButton} 10u 50u 100% 12u "&Everyone who uses this computer (asks for administrator rights)"
  Pop $RadioAllUsers
  ${If} $Mode == AllUsers
    ${NSD_Check} $RadioAllUsers
  ${Else}
    ${NSD_Check} $RadioCurrentUser
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $RadioAllUsers $0
  ${If} $0 == ${BST_CHECKED}
    Call IsAdministrator
    ${If} $0 == 0
      HideWindow
      Call InstallElevatedAndQuit
      Abort
    ${EndIf}
    Call UseAllUsers
  ${Else}
    Call UseCurrentUser
  ${EndIf}
FunctionEnd

; The game reads its pictures and sounds from the folder it starts in: every
; way of starting it starts it in the install folder. An elevated copy leaves
; the start to the setup that waits for it, which runs as the player.
Function StartGame
  ${If} $ReportFile != ""
    StrCpy $PlayAfterwards 1
    Return
  ${EndIf}
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\gyrelance.exe"'
FunctionEnd

Function WriteReport
  ${If} $ReportFile != ""
  ${AndIf} $Installed == 1
    FileOpen $0 $ReportFile w
    FileWrite $0 "$INSTDIR$\r$\n"
    ${If} $PlayAfterwards == 1
      FileWrite $0 "play$\r$\n"
    ${Else}
      FileWrite $0 "done$\r$\n"
    ${EndIf}
    FileClose $0
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  Call WriteReport
FunctionEnd

; The finish page's choice is known only when the page is left; the report
; is written again then.
Function .onGUIEnd
  Call WriteReport
FunctionEnd

; FILES names two lists scripts/pack_windows.sh writes from the staged
; folder: FILES.install puts every file in the install folder, FILES.remove
; deletes each by name. The folder itself goes only when nothing else is left
; in it, so a folder the player chose keeps what was there before.
Section "${PRODUCT}" SecGame
  SectionIn RO
  Call EnsureGameClosed
  SetOutPath "$INSTDIR"
  !include "${FILES}.install"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A shortcut's working folder is the output path when it is made.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\gyrelance.exe" "" \
    "$INSTDIR\gyrelance.exe" 0 SW_SHOWNORMAL "" "Steer a fish around fifty orbits and shoot the sea creatures"

  ; SHCTX: the user's registry or the machine's, as the choice set it.
  WriteRegStr SHCTX "${PRODUCT_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gyrelance.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$Mode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$Mode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as the installed-programs list shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  StrCpy $Installed 1
SectionEnd

; Offered, not ticked: a small game need not claim the desktop.
Section /o "Desktop shortcut" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\gyrelance.exe" "" "$INSTDIR\gyrelance.exe" 0
SectionEnd

LangString DESC_SecGame ${LANG_ENGLISH} "The game, its pictures and sounds, and a Start-menu shortcut."
LangString DESC_SecDesktop ${LANG_ENGLISH} "A shortcut on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} $(DESC_SecGame)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} $(DESC_SecDesktop)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The uninstaller removes what its own install made: the install whose
; entry names its folder, for the user or for everyone (or as the command
; line says), elevated by a copy of itself when that was for everyone.
Function un.onInit
  ${GetParameters} $R0
  StrCpy $Mode ""
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $Mode CurrentUser
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $Mode AllUsers
  ${EndIf}
  ${If} $Mode == ""
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
      StrCpy $Mode CurrentUser
    ${ElseIf} $1 == $INSTDIR
      StrCpy $Mode AllUsers
    ${Else}
      StrCpy $Mode CurrentUser
    ${EndIf}
  ${EndIf}
  Call un.EnsureGameClosed
  ${If} $Mode == AllUsers
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $0
    ClearErrors
    ${GetOptions} $R0 "/Elevated" $R1
    ${If} $0 != "Admin"
    ${AndIf} ${Errors}
      ; This copy runs from Temp; the elevated one works on the install folder.
      StrCpy $1 "/AllUsers /Elevated"
      ${If} ${Silent}
        StrCpy $1 "$1 /S"
      ${EndIf}
      ExecShellWait "runas" "$EXEPATH" "$1 _?=$INSTDIR"
      SetErrorLevel 0
      Quit
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  !include "${FILES}.remove"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: only the folder, and only when it is empty.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${PRODUCT_KEY}"
  ${If} $Mode == CurrentUser
    ; The user's programs folder and entry list, when ours made them and
    ; nothing else uses them now.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${EndIf}
SectionEnd

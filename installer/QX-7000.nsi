; The QX-7000 setting software installer: both programs, Start-menu entries, an entry under "Apps",
; the interface language, and optionally the simulated mixer (our stand-ins for the maker's parts).
;
; Built by installer/build_installer.cmake (target "installer", scripts/package.sh), which passes:
;   QX_VERSION, QX_OUTFILE, QX_ICON, QX_MIXER_EXE, QX_MIXER_LIBRARY       always
;   QX_MASTEROUT_EXE, QX_MASTEROUT_LIBRARY                               when the 64-bit build has them
;   QX_ASIO32_SERVER + QX_ASIO32_CLSID, QX_ASIO64_SERVER + QX_ASIO64_CLSID when the stand-in drivers exist
;
; Command line (besides NSIS's own /S and /D=dir):
;   /LANGUAGE=id    interface language (one of the twelve Windows language ids below)
;   /NOSIMULATOR    leave the simulated mixer out
; Uninstaller: /REMOVESETTINGS also removes the user's settings (the box on its components page).
; Exit codes: 0 done, 2 cancelled, 3 refused because a program of ours runs, 4 the programs could
; not be written (nothing registered).

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
!ifndef QX_COMPRESSOR
  !define QX_COMPRESSOR lzma
!endif
SetCompressor /SOLID ${QX_COMPRESSOR}

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include Sections.nsh

!define PRODUCT "QX-7000 setting software"
!define PUBLISHER "Velmora"
!define MIXER_TITLE "QX-7000 Setting Utility"
!define MASTEROUT_TITLE "Velmora MIX ASIO Setting Utility"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QX-7000"
!define SETTINGS_KEY "Software\Velmora\QX-7000"
!define SETTINGS_PARENT "Software\Velmora"
!define ASIO_KEY "Software\ASIO"
!define CLSID_KEY "Software\Classes\CLSID"
; The drivers as the programs look for them (the mixer utility in the 32-bit view, the master-out
; utility in the 64-bit view).
!define ASIO32_NAME "QX-7000 ASIO"
!define ASIO64_NAME "Velmora MIX ASIO x64"
!define ASIO32_FILE "QX-7000 ASIO (simulated).dll"
!define ASIO64_FILE "Velmora MIX ASIO x64 (simulated).dll"
!define MIXER_LIBRARY "QX-7000Setup.dll"
!define MASTEROUT_LIBRARY "VelmoraControllerMIX.dll"
; What the simulated-mixer component put in place, recorded in our uninstall entry, so that an
; upgrade replaces and the uninstaller removes only what is ours.
!define OWN_MIXER_LIBRARY "OwnsMixerLibrary"
!define OWN_MASTEROUT_LIBRARY "OwnsMasterOutLibrary"
!define OWN_ASIO32 "OwnsAsioDriver32"
!define OWN_ASIO64 "OwnsAsioDriver64"

Name "${PRODUCT}"
OutFile "${QX_OUTFILE}"
InstallDir "$PROGRAMFILES32\Velmora\QX-7000"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PUBLISHER} ${PRODUCT} ${QX_VERSION}"

VIProductVersion "${QX_VERSION}.0"
VIFileVersion "${QX_VERSION}.0"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${QX_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${QX_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

Var MasterOutDir     ; the 64-bit program's folder, empty on a 32-bit system or without the program
Var MadeFolder       ; 1: this run made the 32-bit folder
Var MadeFolder64     ; 1: this run made the 64-bit folder
Var FinishText
Var Value

!define MUI_ICON "${QX_ICON}"
!define MUI_UNICON "${QX_ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
; No "run the program" box: it would start the utility elevated, as the installer runs; and the
; text needs the room when it says why the master-out utility has no shortcut.
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The interface languages of the mixer utility; their NSIS ids are the Windows language ids that
; "InstallLanguage" holds.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "SpanishInternational"
!insertmacro MUI_LANGUAGE "Portuguese"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "TradChinese"
!include "strings.nsh"

; ---------------------------------------------------------------- shared checks

; Either program holds its instance mutex while it runs: refuse, say so, end with exit code 3.
!macro RefuseWhileRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "NTQX-7000_ASIO_SETTING") p .r0'
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\NTVelmoraMIXASIOConfig") p .r1'
  ${If} $0 <> 0
  ${OrIf} $1 <> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    System::Call 'kernel32::CloseHandle(p r1)'
    MessageBox MB_OK|MB_ICONSTOP "$(ProgramsRunning)" /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
!macroend

; The language installed before (an upgrade, the uninstaller) becomes the preselected one.
!macro PreselectInstalledLanguage
  ReadRegDWORD $Value HKLM "${SETTINGS_KEY}" "InstallLanguage"
  ${If} $Value == 1028
  ${OrIf} $Value == 1031
  ${OrIf} $Value == 1033
  ${OrIf} $Value == 1036
  ${OrIf} $Value == 1040
  ${OrIf} $Value == 1041
  ${OrIf} $Value == 1042
  ${OrIf} $Value == 1043
  ${OrIf} $Value == 1049
  ${OrIf} $Value == 2052
  ${OrIf} $Value == 2070
  ${OrIf} $Value == 3082
    StrCpy $LANGUAGE $Value
  ${EndIf}
!macroend

; ---------------------------------------------------------------- installer

; Ownership records live in our uninstall entry, in the 32-bit view like the entry itself; every
; macro below leaves the 32-bit view set.
!macro ReadOwner OWNER
  SetRegView 32
  ReadRegDWORD $Value HKLM "${UNINSTALL_KEY}" "${OWNER}"
!macroend

; Installs FILE (source SRC) into DIR unless a file of that name is there that we did not put there.
!macro InstallOwnFile SRC DIR FILE OWNER
  !insertmacro ReadOwner "${OWNER}"
  ${If} ${FileExists} "${DIR}\${FILE}"
  ${AndIf} $Value != 1
    DetailPrint "${DIR}\${FILE} is not ours: left as it is"
  ${Else}
    SetOutPath "${DIR}"
    File "/oname=${FILE}" "${SRC}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${OWNER}" 1
  ${EndIf}
!macroend

; Registers an in-process driver server under NAME (HKLM\Software\ASIO) in registry VIEW (32, 64),
; unless NAME or the class id is registered already by someone else.
!macro RegisterOwnDriver VIEW SRC DIR FILE NAME CLSID OWNER
  !insertmacro ReadOwner "${OWNER}"
  SetRegView ${VIEW}
  ${If} $Value != 1
    ClearErrors
    EnumRegValue $0 HKLM "${ASIO_KEY}\${NAME}" 0
    ${IfNot} ${Errors}
      StrCpy $Value "foreign"
    ${EndIf}
    ClearErrors
    EnumRegValue $0 HKLM "${CLSID_KEY}\${CLSID}\InprocServer32" 0
    ${IfNot} ${Errors}
      StrCpy $Value "foreign"
    ${EndIf}
  ${EndIf}
  ${If} $Value == "foreign"
    DetailPrint "${NAME} is registered already: left as it is"
  ${Else}
    SetOutPath "${DIR}"
    File "/oname=${FILE}" "${SRC}"
    WriteRegStr HKLM "${ASIO_KEY}\${NAME}" "CLSID" "${CLSID}"
    WriteRegStr HKLM "${ASIO_KEY}\${NAME}" "Description" "${NAME}"
    WriteRegStr HKLM "${CLSID_KEY}\${CLSID}" "" "${NAME}"
    WriteRegStr HKLM "${CLSID_KEY}\${CLSID}\InprocServer32" "" "${DIR}\${FILE}"
    WriteRegStr HKLM "${CLSID_KEY}\${CLSID}\InprocServer32" "ThreadingModel" "Apartment"
    SetRegView 32
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${OWNER}" 1
  ${EndIf}
  SetRegView 32
!macroend

; Removes what InstallOwnFile/RegisterOwnDriver put in place.
!macro RemoveOwnFile DIR FILE OWNER
  !insertmacro ReadOwner "${OWNER}"
  ${If} $Value == 1
    Delete "${DIR}\${FILE}"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${OWNER}"
  ${EndIf}
!macroend
!macro RemoveOwnDriver VIEW DIR FILE NAME CLSID OWNER
  !insertmacro ReadOwner "${OWNER}"
  ${If} $Value == 1
    SetRegView ${VIEW}
    DeleteRegKey HKLM "${ASIO_KEY}\${NAME}"
    DeleteRegKey /ifempty HKLM "${ASIO_KEY}"
    DeleteRegKey HKLM "${CLSID_KEY}\${CLSID}"
    SetRegView 32
    Delete "${DIR}\${FILE}"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${OWNER}"
  ${EndIf}
!macroend

; The 64-bit program's folder: the 32-bit folder's place below the 64-bit Program Files, or, for a
; folder outside Program Files, a folder of the same name there.
Function ComputeMasterOutDir
  StrCpy $MasterOutDir ""
  !ifdef QX_MASTEROUT_EXE
  ${If} ${RunningX64}
    StrLen $0 "$PROGRAMFILES32\"
    StrCpy $1 $INSTDIR $0
    ${If} $1 == "$PROGRAMFILES32\"
      StrCpy $2 $INSTDIR "" $0
    ${Else}
      ${GetFileName} $INSTDIR $2
    ${EndIf}
    StrCpy $MasterOutDir "$PROGRAMFILES64\$2"
  ${EndIf}
  !endif
FunctionEnd

; What this run wrote before it failed: the programs are written under these names first and take
; their own names only once they are whole, so that a full disk leaves neither a truncated program
; nor a damaged earlier install.
!define STAGED ".new"
Function RemoveWritten
  SetOutPath "$TEMP"
  Delete "$INSTDIR\QX-7000_Config.exe${STAGED}"
  Delete "$INSTDIR\Uninstall.exe${STAGED}"
  ${If} $MadeFolder == 1
    Delete "$INSTDIR\QX-7000_Config.exe"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
  ${EndIf}
  ${If} $MasterOutDir != ""
    Delete "$MasterOutDir\Velmora_MIX_ASIO_Config.exe${STAGED}"
    ${If} $MadeFolder64 == 1
      Delete "$MasterOutDir\Velmora_MIX_ASIO_Config.exe"
      RMDir "$MasterOutDir"
    ${EndIf}
  ${EndIf}
FunctionEnd

; The programs could not be written: say so, leave nothing of this run behind, end with exit code 4.
Function InstallFailed
  DetailPrint "$(InstallFailed)"
  MessageBox MB_OK|MB_ICONSTOP "$(InstallFailed)" /SD IDOK
  Call RemoveWritten
  SetErrorLevel 4
  Quit
FunctionEnd

; A write that fails part-way (a full disk) ends the install at once: the same ending, exit code 4.
Function .onInstFailed
  MessageBox MB_OK|MB_ICONSTOP "$(InstallFailed)" /SD IDOK
  Call RemoveWritten
  SetErrorLevel 4
FunctionEnd

; The folder that /D= asked for, from the process's own command line (NSIS takes /D= off its copy,
; and puts its default folder in place of one it finds unusable: a missing drive, a file), or "".
Function RequestedFolder
  System::Call 'kernel32::GetCommandLineW() t .r0'
  StrLen $1 $0
  StrCpy $2 0
  StrCpy $R9 ""
  ${DoWhile} $2 < $1
    StrCpy $3 $0 4 $2
    ${If} $3 S== " /D="
      IntOp $2 $2 + 4
      StrCpy $R9 $0 "" $2
      ${ExitDo}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

; Without its trailing backslashes.
!macro TrimFolder VAR
  ${DoWhile} "${VAR}" != ""
    StrCpy $0 "${VAR}" "" -1
    ${If} $0 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy ${VAR} "${VAR}" -1
  ${Loop}
!macroend

Section "$(Programs)" SecPrograms
  SectionIn RO
  Call ComputeMasterOutDir

  ; Nothing is registered, and nothing goes into the 64-bit folder, before the 32-bit folder holds
  ; the program and its uninstaller: an entry that points at a missing uninstaller would be trusted
  ; by the next install (InstallDirRegKey) and by "Apps".
  StrCpy $MadeFolder 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $MadeFolder 1
  ${EndIf}
  ClearErrors
  SetOutPath "$INSTDIR"
  File "/oname=QX-7000_Config.exe${STAGED}" "${QX_MIXER_EXE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe${STAGED}"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$INSTDIR\QX-7000_Config.exe${STAGED}"
  ${OrIfNot} ${FileExists} "$INSTDIR\Uninstall.exe${STAGED}"
    Call InstallFailed
  ${EndIf}
  Delete "$INSTDIR\QX-7000_Config.exe"
  Rename "$INSTDIR\QX-7000_Config.exe${STAGED}" "$INSTDIR\QX-7000_Config.exe"
  Delete "$INSTDIR\Uninstall.exe"
  Rename "$INSTDIR\Uninstall.exe${STAGED}" "$INSTDIR\Uninstall.exe"
  ${If} ${Errors}
    Call InstallFailed
  ${EndIf}
  !ifdef QX_MASTEROUT_EXE
  ${If} $MasterOutDir != ""
    StrCpy $MadeFolder64 0
    ${IfNot} ${FileExists} "$MasterOutDir\*.*"
      StrCpy $MadeFolder64 1
    ${EndIf}
    SetOutPath "$MasterOutDir"
    File "/oname=Velmora_MIX_ASIO_Config.exe${STAGED}" "${QX_MASTEROUT_EXE}"
    Delete "$MasterOutDir\Velmora_MIX_ASIO_Config.exe"
    Rename "$MasterOutDir\Velmora_MIX_ASIO_Config.exe${STAGED}" "$MasterOutDir\Velmora_MIX_ASIO_Config.exe"
  ${EndIf}
  !endif

  ; Only an installer writes the interface language (32-bit view, where the 32-bit utility reads).
  IntOp $Value $LANGUAGE + 0
  WriteRegDWORD HKLM "${SETTINGS_KEY}" "InstallLanguage" $Value

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${QX_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\QX-7000_Config.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation64" "$MasterOutDir"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "$(SimulatedMixer)" SecSimulatedMixer
  !insertmacro InstallOwnFile "${QX_MIXER_LIBRARY}" "$INSTDIR" "${MIXER_LIBRARY}" "${OWN_MIXER_LIBRARY}"
  !ifdef QX_ASIO32_SERVER
  !insertmacro RegisterOwnDriver 32 "${QX_ASIO32_SERVER}" "$INSTDIR" "${ASIO32_FILE}" "${ASIO32_NAME}" \
    "${QX_ASIO32_CLSID}" "${OWN_ASIO32}"
  !endif
  ${If} $MasterOutDir != ""
    !ifdef QX_MASTEROUT_LIBRARY
    !insertmacro InstallOwnFile "${QX_MASTEROUT_LIBRARY}" "$MasterOutDir" "${MASTEROUT_LIBRARY}" \
      "${OWN_MASTEROUT_LIBRARY}"
    !endif
    !ifdef QX_ASIO64_SERVER
    !insertmacro RegisterOwnDriver 64 "${QX_ASIO64_SERVER}" "$MasterOutDir" "${ASIO64_FILE}" "${ASIO64_NAME}" \
      "${QX_ASIO64_CLSID}" "${OWN_ASIO64}"
    !endif
  ${EndIf}
SectionEnd

; What the simulated-mixer component put in place, taken away again: by an upgrade without the
; component, and by the uninstaller.
; The stand-ins keep their state in their own folders of ProgramData ($APPDATA of "all users", the
; shell context set in .onInit and un.onInit); those go with them.
; (STATE and the record of calls that the master-out stand-in keeps beside its state.)
!macro RemoveSimulatorData OWNER FOLDER STATE
  !insertmacro ReadOwner "${OWNER}"
  ${If} $Value == 1
    Delete "$APPDATA\Velmora\${FOLDER}\${STATE}"
    Delete "$APPDATA\Velmora\${FOLDER}\${STATE}.calls"
    RMDir "$APPDATA\Velmora\${FOLDER}"
    RMDir "$APPDATA\Velmora"
  ${EndIf}
!macroend

!macro RemoveStandInsBody
  !insertmacro RemoveSimulatorData "${OWN_MIXER_LIBRARY}" "QX-7000 Simulator" "mixer-state.txt"
  !insertmacro RemoveSimulatorData "${OWN_MASTEROUT_LIBRARY}" "MIX Simulator" "masterout-state.txt"
  !insertmacro RemoveOwnFile "$INSTDIR" "${MIXER_LIBRARY}" "${OWN_MIXER_LIBRARY}"
  !ifdef QX_ASIO32_CLSID
  !insertmacro RemoveOwnDriver 32 "$INSTDIR" "${ASIO32_FILE}" "${ASIO32_NAME}" "${QX_ASIO32_CLSID}" "${OWN_ASIO32}"
  !endif
  ${If} $MasterOutDir != ""
    !insertmacro RemoveOwnFile "$MasterOutDir" "${MASTEROUT_LIBRARY}" "${OWN_MASTEROUT_LIBRARY}"
    !ifdef QX_ASIO64_CLSID
    !insertmacro RemoveOwnDriver 64 "$MasterOutDir" "${ASIO64_FILE}" "${ASIO64_NAME}" "${QX_ASIO64_CLSID}" \
      "${OWN_ASIO64}"
    !endif
  ${EndIf}
!macroend

; An upgrade without the component takes away the stand-ins an earlier install put in place.
Function RemoveStandIns
  !insertmacro RemoveStandInsBody
FunctionEnd

Section "-Shortcuts and size"
  ${IfNot} ${SectionIsSelected} ${SecSimulatedMixer}
    Call RemoveStandIns
  ${EndIf}

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${MIXER_TITLE}.lnk" "$INSTDIR\QX-7000_Config.exe"
  ; The uninstaller's shortcut carries the language's name: the one an earlier install made goes.
  ReadRegStr $Value HKLM "${UNINSTALL_KEY}" "UninstallShortcut"
  ${If} $Value != ""
    Delete "$SMPROGRAMS\${PRODUCT}\$Value.lnk"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(UninstallShortcut).lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallShortcut" "$(UninstallShortcut)"
  StrCpy $FinishText "$(MUI_TEXT_FINISH_INFO_TEXT)"
  ; The master-out utility is linked at load time against its library: without it, it cannot start.
  Delete "$SMPROGRAMS\${PRODUCT}\${MASTEROUT_TITLE}.lnk"
  ${If} $MasterOutDir != ""
    ${If} ${FileExists} "$MasterOutDir\${MASTEROUT_LIBRARY}"
      CreateShortcut "$SMPROGRAMS\${PRODUCT}\${MASTEROUT_TITLE}.lnk" "$MasterOutDir\Velmora_MIX_ASIO_Config.exe"
    ${Else}
      StrCpy $FinishText "$FinishText$\r$\n$\r$\n$(NoMasterOutShortcut)"
    ${EndIf}
  ${EndIf}

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} $MasterOutDir != ""
    ${GetSize} "$MasterOutDir" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInit
  !insertmacro RefuseWhileRunning
  SetShellVarContext all
  SetRegView 32
  ; A folder asked for that NSIS would not use fails the install: never the default folder instead.
  Call RequestedFolder
  ${If} $R9 != ""
    !insertmacro TrimFolder $R9
    StrCpy $R8 $INSTDIR
    !insertmacro TrimFolder $R8
    ${If} $R8 != $R9
      StrCpy $INSTDIR $R9
      Call InstallFailed
    ${EndIf}
  ${EndIf}
  ; A folder from our uninstall entry counts only while it holds the uninstaller; an entry an older
  ; version left after a failed install must not send every later install there.
  ReadRegStr $Value HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $Value != ""
  ${AndIf} $INSTDIR == $Value
  ${AndIfNot} ${FileExists} "$Value\Uninstall.exe"
    StrCpy $INSTDIR "$PROGRAMFILES32\Velmora\QX-7000"
  ${EndIf}

  ; The language installed before, else NSIS's match of the system's UI language; /LANGUAGE= wins.
  !insertmacro PreselectInstalledLanguage
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/LANGUAGE=" $R1
  ${IfNot} ${Errors}
    StrCpy $LANGUAGE $R1
  ${Else}
    !insertmacro MUI_LANGDLL_DISPLAY
  ${EndIf}

  ClearErrors
  ${GetOptions} $R0 "/NOSIMULATOR" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecSimulatedMixer}
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------- uninstaller

Section "un.$(Programs)" UnSecPrograms
  SectionIn RO
  ReadRegStr $MasterOutDir HKLM "${UNINSTALL_KEY}" "InstallLocation64"

  Delete "$SMPROGRAMS\${PRODUCT}\${MIXER_TITLE}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${MASTEROUT_TITLE}.lnk"
  ReadRegStr $Value HKLM "${UNINSTALL_KEY}" "UninstallShortcut"
  ${If} $Value != ""
    Delete "$SMPROGRAMS\${PRODUCT}\$Value.lnk"
  ${EndIf}
  RMDir "$SMPROGRAMS\${PRODUCT}"

  Call un.RemoveStandIns
  Delete "$INSTDIR\QX-7000_Config.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $INSTDIR == "$PROGRAMFILES32\Velmora\QX-7000"
    RMDir "$PROGRAMFILES32\Velmora"
  ${EndIf}
  ${If} $MasterOutDir != ""
    Delete "$MasterOutDir\Velmora_MIX_ASIO_Config.exe"
    RMDir "$MasterOutDir"
    ${If} $MasterOutDir == "$PROGRAMFILES64\Velmora\QX-7000"
      RMDir "$PROGRAMFILES64\Velmora"
    ${EndIf}
  ${EndIf}

  DeleteRegValue HKLM "${SETTINGS_KEY}" "InstallLanguage"
  DeleteRegKey /ifempty HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "${SETTINGS_PARENT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; The user's own settings go only when asked for. The drivers' own keys are never touched.
Section /o "un.$(RemoveSettings)" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"
  SetShellVarContext current
  Delete "$APPDATA\Velmora\decklane\pcmasterout_device.txt"
  SetShellVarContext all
SectionEnd

Function un.RemoveStandIns
  !insertmacro RemoveStandInsBody
FunctionEnd

Function un.onInit
  !insertmacro RefuseWhileRunning
  SetShellVarContext all
  SetRegView 32
  !insertmacro PreselectInstalledLanguage
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd

; The Grainbox installer: a per-user install into the user's Programs folder, with no
; administrator rights, a Start-menu shortcut and an uninstaller that Windows lists among the
; installed apps. packaging/build-windows defines VERSION, STAGE (the folder holding the
; installed files), ICON and OUTFILE. Both the installer and the uninstaller take /S.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Grainbox"

Name "Grainbox"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Grainbox"
; A repeated install goes where the first one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Grainbox ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Grainbox"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Grainbox ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "The Grainbox authors"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Grainbox authors. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\grainbox.exe"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Grainbox"
    SetOutPath "$INSTDIR"
    File "${STAGE}\grainbox.exe"
    File "${STAGE}\README.txt"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\SOURCES.txt"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\glfw-LICENSE.txt"
    File "${STAGE}\licences\highway-LICENSE.txt"
    File "${STAGE}\licences\mingw-w64-copyright.txt"
    ; The shortcut starts the program in the folder that is current here.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Grainbox.lnk" "$INSTDIR\grainbox.exe" "" "$INSTDIR\grainbox.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Grainbox"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Grainbox authors"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\grainbox.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes exactly what the installer put there; a folder goes only when nothing else is in it,
; so that files a user added stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\Grainbox.lnk"
    Delete "$INSTDIR\grainbox.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\SOURCES.txt"
    Delete "$INSTDIR\licences\glfw-LICENSE.txt"
    Delete "$INSTDIR\licences\highway-LICENSE.txt"
    Delete "$INSTDIR\licences\mingw-w64-copyright.txt"
    RMDir "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The user's Programs folder too, where the install made it and nothing else uses it.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

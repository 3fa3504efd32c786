; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of dmsconv, built by `make windows` through
; packaging/windows/make-packages.sh:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DEXE=dmsconv.exe
;            -DLICENSE_FILE=LICENSE -DOUTFILE=dmsconv-1.0.0-setup.exe dmsconv.nsi
;
; Run by a user without administrator rights it installs for that user alone
; (under %LOCALAPPDATA%\Programs, registered in HKCU); run elevated, for all
; users (under Program Files, registered in HKLM). /CurrentUser or /AllUsers
; on the command line chooses, and /S installs silently. It speaks English or
; Greek, whichever the system's user interface language is; English for any
; other. The uninstaller removes every file it put there and its registry
; entry.

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!ifndef VERSION | EXE | LICENSE_FILE | OUTFILE
  !error "define VERSION, EXE, LICENSE_FILE and OUTFILE (see the top of this file)"
!endif

!define PRODUCT "ΒΕΡΤΙΜΟΣ - GPS"
!define PUBLISHER "ΒΕΡΤΙΜΟΣ - GPS maintainers"
; The key of Apps & Features; under HKLM or HKCU (SHCTX) by install mode.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\dmsconv"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

; MultiUser.nsh: RequestExecutionLevel highest, so an administrator is asked
; to elevate and anyone else installs for themselves. The install folder of
; an earlier install is kept.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "dmsconv"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\dmsconv.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a system in neither language. No
; language dialog: the installer takes the system's user interface language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Greek"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GNU General Public License, version 3 or later"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "dmsconv" Main
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=dmsconv.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE_FILE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\dmsconv.exe"

  ; The uninstaller is told the mode it was installed in, since an
  ; administrator may remove a per-user install of their own.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dmsconv.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Apps & Features reads the size in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there: a folder the user chose may hold other
; files, and then it stays.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\dmsconv.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

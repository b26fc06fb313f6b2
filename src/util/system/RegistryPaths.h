#pragma once
// Registry keys of Windows that the install writes below and the uninstall removes from.
#include "../../framework/AfxString.h"

extern const char kUninstallKey[];               // HKLM, the list of installed programs
extern const char kClientsKey[];                 // HKLM, "SOFTWARE\Clients\" + client kind
extern const char kRegisteredApplicationsKey[];  // HKLM, default-programs registrations
extern const char kShellFoldersKey[];            // HKCU, the "SendTo" folder value
extern const char kUnreadMailKey[];              // HKCU, mail programs' unread counts
// The class of one URL scheme: ProgId + ".Url." + scheme, the scheme's blanks kept.
CString UrlClassName(const char* progId, const char* scheme);

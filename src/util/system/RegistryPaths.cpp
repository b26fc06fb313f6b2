#include "RegistryPaths.h"

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kClientsKey[] = "SOFTWARE\\Clients\\";
const char kRegisteredApplicationsKey[] = "Software\\RegisteredApplications";
const char kShellFoldersKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kUnreadMailKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\UnreadMail";

CString UrlClassName(const char* progId, const char* scheme) { return CString(progId) + ".Url." + scheme; }

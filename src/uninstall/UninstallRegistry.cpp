#include "UninstallRegistry.h"
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"
#include "../util/SafePath.h"
#include "../util/Text.h"
#include "RegistryTree.h"


void RemoveUserKeys(const SetupContext& context) {
    if (!IsSingleName(context.Vender) || !IsSingleName(context.AppTitle))
        return;
    // Collect first: deleting while HKEY_USERS is enumerated would shift the indices.
    CList<CString> paths;
    char name[MAX_PATH];
    char className[MAX_PATH];
    DWORD nameSize = MAX_PATH, classSize = MAX_PATH;
    FILETIME written;
    for (DWORD index = 0;; ++index, nameSize = MAX_PATH, classSize = MAX_PATH) {
        LONG result = ::RegEnumKeyExA(HKEY_USERS, index, name, &nameSize, NULL, className, &classSize, &written);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            paths.AddTail(CString(name) + "\\SOFTWARE\\" + context.Vender + "\\" + context.AppTitle);
    }
    for (POSITION pos = paths.GetHeadPosition(); pos;)
        DeleteRegistryTree(HKEY_USERS, paths.GetNext(pos));
}

void RemoveUninstallEntry(const SetupContext& context) {
    if (IsSingleName(context.AppTitle))
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + context.AppTitle);
}

void RemoveMailClient(const SetupContext& context) {
    // The install may have used another client kind; only the mail client is removed.
    if (IsSingleName(context.Product))
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, CString(kClientsKey) + "Mail\\" + context.Product);
}

void RemoveUrlClasses(const SetupContext& context) {
    if (!IsSingleName(context.ProgId))
        return;
    // Split as the install splits it.
    const char* list = context.UrlAssociations;
    for (CString scheme; NextListItem(list, scheme);) {
        if (IsSingleName(scheme))
            DeleteRegistryTree(HKEY_CLASSES_ROOT, context.ProgId + ".Url." + scheme);
    }
}

void RemoveRegisteredApplication(const SetupContext& context) {
    if (!IsSingleName(context.Product))
        return;
    ScopedRegKey key;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, KEY_ALL_ACCESS, key))
        ::RegDeleteValueA(key, context.Product);
}

// The "Application" value of an unread-mail entry, as text up to its first NUL.
static bool QueryApplication(HKEY mailKey, const char* name, char (&text)[1025]) {
    ScopedRegKey entry;
    if (!OpenRegKey(mailKey, name, KEY_READ, entry))
        return false;
    DWORD size = 1024;
    if (::RegQueryValueExA(entry, "Application", NULL, NULL, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return false;
    text[size] = '\0';
    return true;
}

void RemoveUnreadMail(const SetupContext& context) {
    if (!IsSingleName(context.Vender) || !IsSingleName(context.AppTitle))
        return;
    ScopedRegKey mailKey;
    if (!OpenRegKey(HKEY_CURRENT_USER, kUnreadMailKey, KEY_READ, mailKey))
        return;
    // The tail of the default install folder: Vender\AppTitle\ wherever it lies.
    CString pattern = context.Vender + "\\" + context.AppTitle + "\\";
    CList<CString> matches;
    char name[1024];
    char application[1025];
    DWORD nameSize = sizeof(name);
    FILETIME written;
    for (DWORD index = 0;; ++index, nameSize = sizeof(name)) {
        LONG result = ::RegEnumKeyExA(mailKey, index, name, &nameSize, NULL, NULL, NULL, &written);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS && QueryApplication(mailKey, name, application) &&
            FindNoCase(application, pattern) != kNotFound)
            matches.AddTail(CString(name));
    }
    for (POSITION pos = matches.GetHeadPosition(); pos;)
        ::RegDeleteKeyA(mailKey, matches.GetNext(pos));
}

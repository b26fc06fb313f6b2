#include "UninstallRegistry.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/FileNameCompare.h"
#include "../util/text/Text.h"
#include "../util/system/UninstallEntries.h"
#include "RegistryTree.h"

// The command or library a key of the install names lies in folder: the text of value, after
// an opening quotation mark, starts with the folder.
static bool NamesFileIn(HKEY root, const char* path, const char* value, const char* folder) {
    ScopedRegKey key;
    CString text;
    if (!OpenRegKey(root, path, KEY_READ, key) || !QueryRegString(key, value, text))
        return false;
    const char* command = text;
    if (*command == '"')
        ++command;
    return StartsWithFileName(command, folder);
}

// A key that nothing administrator-only vouches for goes only where it is the install's own:
// its program or library lies in the install folder.
static bool PointsIntoFolder(HKEY root, const CString& path, const char* folder) {
    return NamesFileIn(root, path + "\\shell\\open\\command", "", folder) || NamesFileIn(root, path, "DLLPath", folder);
}

void RemoveUserKeys(const SetupContext& context) {
    if (!context.NamesVouched || !IsRegistryKeyName(context.Vender) || !IsRegistryKeyName(context.AppTitle))
        return;
    // Collect first: deleting while HKEY_USERS is enumerated would shift the indices.
    CList<CString> hives;
    CollectSubkeyNames(HKEY_USERS, hives);
    for (POSITION pos = hives.GetHeadPosition(); pos;)
        DeleteRegistryTree(HKEY_USERS, hives.GetNext(pos) + "\\SOFTWARE\\" + context.Vender + "\\" + context.AppTitle);
}

void RemoveUninstallEntry(const SetupContext& context) {
    if (context.NamesVouched && IsRegistryKeyName(context.AppTitle))
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + context.AppTitle);
}

void RemoveUninstallEntriesNaming(const char* programPath) {
    CList<CString> names;
    FindUninstallEntriesNaming(programPath, names);
    for (POSITION pos = names.GetHeadPosition(); pos;)
        DeleteRegKey(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + names.GetNext(pos));
}

void RemoveMailClient(const SetupContext& context) {
    // The install may have used another client kind; only the mail client is removed.
    CString client = CString(kClientsKey) + "Mail\\" + context.Product;
    if (IsRegistryKeyName(context.Product) &&
        (context.NamesVouched || PointsIntoFolder(HKEY_LOCAL_MACHINE, client, context.ExeFolder)))
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, client);
}

void RemoveUrlClasses(const SetupContext& context) {
    // Split as the install splits it.
    CList<CString> schemes;
    SplitAtCommas(context.UrlAssociations, schemes);
    for (POSITION pos = schemes.GetHeadPosition(); pos;) {
        CString className = UrlClassName(context.ProgId, schemes.GetNext(pos));
        if (IsRegistryKeyName(className) &&
            (context.ClassesVouched || PointsIntoFolder(HKEY_CLASSES_ROOT, className, context.ExeFolder)))
            DeleteRegistryTree(HKEY_CLASSES_ROOT, className);
    }
}

void RemoveRegisteredApplication(const SetupContext& context) {
    if (!context.NamesVouched || !IsRegistryKeyName(context.Product))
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
    if (!context.NamesVouched || !IsRegistryKeyName(context.Vender) || !IsRegistryKeyName(context.AppTitle))
        return;
    ScopedRegKey mailKey;
    if (!OpenRegKey(HKEY_CURRENT_USER, kUnreadMailKey, KEY_READ, mailKey))
        return;
    // The tail of the default install folder: Vender\AppTitle\ wherever it lies.
    CString pattern = context.Vender + "\\" + context.AppTitle + "\\";
    CList<CString> names, matches;
    CollectSubkeyNames(mailKey, names);
    char application[1025];
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        if (QueryApplication(mailKey, name, application) && FindNoCase(application, pattern) != kNotFound)
            matches.AddTail(name);
    }
    for (POSITION pos = matches.GetHeadPosition(); pos;)
        ::RegDeleteKeyA(mailKey, matches.GetNext(pos));
}

#include "OtherProgram.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/SettingsFile.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"

// A settings file of another program in folder: a ".INF" whose AppTitle is set and differs.
static bool FindOtherSettingsFile(const SetupContext& context, const CString& folder, CString& other) {
    CString pattern = folder + "*.INF";
    if (!FitsMaxPath(pattern))
        return false;
    WIN32_FIND_DATAA data;
    ScopedFindHandle find(::FindFirstFileA(pattern, &data));
    if (!find.IsValid())
        return false;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // Read as the program reads its own: the same package saved as UTF-8 is no other program.
        SettingsFile settings(folder + data.cFileName);
        CString appTitle = settings.GetString("Settings", "AppTitle", "");
        if (appTitle.IsEmpty() || appTitle.CompareNoCase(context.AppTitle) == 0)
            continue;
        other = settings.GetString("Settings", "Product", "");
        if (other.IsEmpty())
            other = appTitle;
        return true;
    } while (::FindNextFileA(find, &data));
    return false;
}

// An uninstall entry of another name whose InstallLocation is folder.
static bool FindOtherEntry(const SetupContext& context, const CString& folder, CString& other) {
    ScopedRegKey list;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_READ, list))
        return false;
    CList<CString> names;
    CollectSubkeyNames(list, names);
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        if (name.CompareNoCase(context.AppTitle) == 0)
            continue;
        ScopedRegKey entry;
        CString location;
        if (!OpenRegKey(list, name, KEY_READ, entry) || !QueryRegString(entry, "InstallLocation", location) ||
            location.IsEmpty() || !IsSameFolder(location, folder))
            continue;
        if (!QueryRegString(entry, "DisplayName", other) || other.IsEmpty())
            other = name;
        return true;
    }
    return false;
}

bool FindOtherProgram(const SetupContext& context, const char* folder, CString& other) {
    CString target = EnsureTrailingBackslash(folder);
    return FindOtherSettingsFile(context, target, other) || FindOtherEntry(context, target, other);
}

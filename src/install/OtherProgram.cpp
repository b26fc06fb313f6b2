#include "OtherProgram.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"

static CString ProfileText(const char* path, const char* name) {
    CString value;
    char* buffer = value.GetBuffer(1023);
    DWORD length = ::GetPrivateProfileStringA("Settings", name, "", buffer, 1024, path);
    value.ReleaseBuffer(length < 1024 ? static_cast<int>(length) : 1023);
    return value;
}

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
        CString path = folder + data.cFileName;
        CString appTitle = ProfileText(path, "AppTitle");
        if (appTitle.IsEmpty() || appTitle.CompareNoCase(context.AppTitle) == 0)
            continue;
        other = ProfileText(path, "Product");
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

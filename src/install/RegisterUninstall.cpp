#include "RegisterUninstall.h"
#include "../util/text/FileEntries.h"
#include "../util/folder/FileSystem.h"
#include "../util/folder/FileVersion.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "../util/system/UninstallCommand.h"
#include "InstallRecord.h"

// The file that will be at path once the replacements waiting for the restart are in.
static CString Placed(const PendingReplacements* replaced, const char* path) {
    return replaced && !replaced->IsEmpty() ? replaced->Placed(path) : CString(path);
}

DWORD InstalledSizeKB(const SetupContext& context, const UninstallerFiles& files,
                      const PendingReplacements* replaced) {
    const CString& folder = files.folder;
    ULONGLONG bytes = FileSize(Placed(replaced, files.settings)) + FileSize(Placed(replaced, files.program));
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(context.FileList.GetNext(pos), source, target);
        CString installed = InstalledPart(source, target);
        if (IsContainedRelativePath(source) && IsContainedRelativePath(installed))
            bytes += FileSize(Placed(replaced, folder + installed));
    }
    return static_cast<DWORD>((bytes + 1023) / 1024);
}

namespace {

// Writes the entry's values; the first value that cannot be written is the entry's error.
class EntryWriter {
public:
    explicit EntryWriter(HKEY key) : m_key(key), m_error(ERROR_SUCCESS) {}
    void String(const char* name, const char* text) {
        Check(::RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1));
    }
    void Dword(const char* name, DWORD value) {
        Check(::RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)));
    }
    HKEY Key() const { return m_key; }
    DWORD Error() const { return m_error; }

private:
    void Check(LONG result) {
        if (m_error == ERROR_SUCCESS && result != ERROR_SUCCESS)
            m_error = static_cast<DWORD>(result);
    }
    HKEY m_key;
    DWORD m_error;
};

}  // namespace

// Deployment tools compare "DisplayVersion" to decide on upgrades. Taken from the main program
// as installed; without a version resource an earlier install's values would mislead, so they go.
static void SetVersionValues(EntryWriter& entry, const SetupContext& context, const char* targetFolder,
                             const PendingReplacements* replaced) {
    CString source, target;
    if (!context.FileList.IsEmpty())
        SplitFileEntry(context.FileList.GetHead(), source, target);
    CString installed = MainProgramInstalledPart(context.FileList);
    FileVersion version;
    if (IsContainedRelativePath(source) && IsContainedRelativePath(installed) &&
        ReadFileVersion(Placed(replaced, CString(targetFolder) + installed), version)) {
        entry.String("DisplayVersion", FileVersionText(version));
        entry.Dword("VersionMajor", version.major);
        entry.Dword("VersionMinor", version.minor);
        return;
    }
    const char* const names[] = {"DisplayVersion", "VersionMajor", "VersionMinor"};
    for (const char* name : names)
        ::RegDeleteValueA(entry.Key(), name);
}

DWORD RegisterUninstall(const SetupContext& context, const UninstallerFiles& files, const char* uninstallMessage,
                        const PendingReplacements* replaced) {
    const char* targetFolder = files.folder;
    if (!uninstallMessage[0] || !IsRegistryKeyName(context.AppTitle))
        return ERROR_SUCCESS;
    // An entry whose command could not run would stay in the list for ever.
    if (!FitsMaxPath(files.program))
        return ERROR_SUCCESS;
    ScopedRegKey parent, key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_ALL_ACCESS, parent) ||
        !CreateRegKey(parent, context.AppTitle, key))
        return ERROR_ACCESS_DENIED;  // without the rights of an administrator
    EntryWriter entry(key);
    entry.String("DisplayName", context.Product);
    // Without files there is no program whose icon could be shown.
    if (!context.FileList.IsEmpty())
        entry.String("DisplayIcon", "\"" + CString(targetFolder) + MainProgramSource(context.FileList) + "\",0");
    entry.String("Publisher", context.Vender);
    entry.String("UninstallString", UninstallCommandText(files.program));
    entry.String("QuietUninstallString", QuietUninstallCommandText(files.program));
    // What the list of installed programs shows besides, and no Change or Repair that
    // would only start the uninstall.
    entry.String("InstallLocation", targetFolder);
    entry.Dword("EstimatedSize", InstalledSizeKB(context, files, replaced));
    entry.Dword("NoModify", 1);
    entry.Dword("NoRepair", 1);
    SetVersionValues(entry, context, targetFolder, replaced);
    // On the disk before the commit that relies on it.
    ::RegFlushKey(key);
    return entry.Error();
}

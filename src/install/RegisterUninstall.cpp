#include "RegisterUninstall.h"
#include "../util/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/FileVersion.h"
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"
#include "../util/SafePath.h"
#include "../util/Text.h"
#include "../util/UninstallCommand.h"

// The file that will be at path once the replacements waiting for the restart are in.
static CString Placed(const PendingReplacements* replaced, const char* path) {
    return replaced && !replaced->IsEmpty() ? replaced->Placed(path) : CString(path);
}

DWORD InstalledSizeKB(const SetupContext& context, const char* settingsPath, const char* targetFolder,
                      const PendingReplacements* replaced) {
    CString folder(targetFolder);
    ULONGLONG bytes = FileSize(Placed(replaced, folder + PathFileName(settingsPath))) +
                      FileSize(Placed(replaced, folder + PathFileName(context.ExePath)));
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(context.FileList.GetNext(pos), source, target);
        CString installed = InstalledPart(source, target);
        if (IsContainedRelativePath(source) && IsContainedRelativePath(installed))
            bytes += FileSize(Placed(replaced, folder + installed));
    }
    return static_cast<DWORD>((bytes + 1023) / 1024);
}

static void SetRegDword(HKEY key, const char* name, DWORD value) {
    ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// Deployment tools compare "DisplayVersion" to decide on upgrades. Taken from the main program
// as installed; without a version resource an earlier install's values would mislead, so they go.
static void SetVersionValues(HKEY entry, const SetupContext& context, const char* targetFolder,
                             const PendingReplacements* replaced) {
    CString source, target;
    if (!context.FileList.IsEmpty())
        SplitFileEntry(context.FileList.GetHead(), source, target);
    CString installed = MainProgramInstalledPart(context.FileList);
    FileVersion version;
    if (IsContainedRelativePath(source) && IsContainedRelativePath(installed) &&
        ReadFileVersion(Placed(replaced, CString(targetFolder) + installed), version)) {
        SetRegString(entry, "DisplayVersion", FileVersionText(version));
        SetRegDword(entry, "VersionMajor", version.major);
        SetRegDword(entry, "VersionMinor", version.minor);
        return;
    }
    const char* const names[] = {"DisplayVersion", "VersionMajor", "VersionMinor"};
    for (const char* name : names)
        ::RegDeleteValueA(entry, name);
}

void RegisterUninstall(const SetupContext& context, const char* settingsPath, const char* targetFolder,
                       const char* uninstallMessage, const PendingReplacements* replaced) {
    if (!uninstallMessage[0] || !IsRegistryKeyName(context.AppTitle))
        return;
    // An entry whose command could not run would stay in the list for ever.
    if (!FitsMaxPath(CString(targetFolder) + PathFileName(context.ExePath)))
        return;
    ScopedRegKey parent, entry;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_ALL_ACCESS, parent))
        return;
    if (!CreateRegKey(parent, context.AppTitle, entry))
        return;
    SetRegString(entry, "DisplayName", context.Product);
    // Without files there is no program whose icon could be shown.
    if (!context.FileList.IsEmpty())
        SetRegString(entry, "DisplayIcon", "\"" + CString(targetFolder) + MainProgramSource(context.FileList) + "\",0");
    SetRegString(entry, "Publisher", context.Vender);
    SetRegString(entry, "UninstallString", UninstallCommandText(CString(targetFolder) + PathFileName(context.ExePath)));
    // What the list of installed programs shows besides, and no Change or Repair that
    // would only start the uninstall.
    SetRegString(entry, "InstallLocation", targetFolder);
    SetRegDword(entry, "EstimatedSize", InstalledSizeKB(context, settingsPath, targetFolder, replaced));
    SetRegDword(entry, "NoModify", 1);
    SetRegDword(entry, "NoRepair", 1);
    SetVersionValues(entry, context, targetFolder, replaced);
}

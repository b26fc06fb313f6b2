#include "InstallFolder.h"
#include <shlobj.h>
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/system/ShellFolder.h"
#include "../util/text/SystemPath.h"
#include "../util/text/Text.h"
#include "../util/system/UninstallCommand.h"

static CString ProgramFilesFolder() {
    CString folder, unusable;
    if (GetSpecialFolder(CSIDL_PROGRAM_FILES, folder, &unusable))
        return folder;
    // A folder without a usable name is proposed as it is spelled: creating it fails, and the
    // run says so, rather than installing somewhere else.
    if (!unusable.IsEmpty())
        return EnsureTrailingBackslash(unusable);
    // Next the folder Windows gives this process without the shell: a 32-bit program on
    // 64-bit Windows gets "Program Files (x86)", which a folder built below would miss.
    if (EnvironmentPath(L"ProgramFiles", folder) && folder.GetLength() < MAX_PATH)
        return EnsureTrailingBackslash(folder);
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    return CString(windows, 2) + "\\Program Files\\";
}

static CString FolderBelow(const CString& programFiles, const SetupContext& context) {
    return programFiles + context.Vender + "\\" + context.AppTitle + "\\";
}

CString DefaultInstallFolder(const SetupContext& context) { return FolderBelow(ProgramFilesFolder(), context); }

CString ProposeInstallFolder(const SetupContext& context) {
    CString programFiles = ProgramFilesFolder();
    ::SetCurrentDirectoryA(programFiles);
    CString proposal = FolderBelow(programFiles, context);

    ScopedRegKey key;
    CString command;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + context.AppTitle, KEY_READ, key) &&
        QueryRegString(key, "UninstallString", command)) {
        CString earlier = UninstallCommandFolder(command);
        if (!earlier.IsEmpty())
            proposal = earlier;
    }
    return proposal;
}

#include "InstallFolder.h"
#include <shlobj.h>
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"
#include "../util/ShellFolder.h"
#include "../util/Text.h"

static CString ProgramFilesFolder() {
    CString folder;
    if (GetSpecialFolder(CSIDL_PROGRAM_FILES, folder))
        return folder;
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    return CString(windows, 2) + "\\Program Files\\";
}

CString DefaultInstallFolder(const SetupContext& context) {
    return ProgramFilesFolder() + context.Vender + "\\" + context.AppTitle + "\\";
}

CString ProposeInstallFolder(const SetupContext& context) {
    ::SetCurrentDirectoryA(ProgramFilesFolder());
    CString proposal = DefaultInstallFolder(context);

    ScopedRegKey key;
    CString command;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + context.AppTitle, KEY_READ, key) &&
        QueryRegString(key, "UninstallString", command)) {
        CString earlier = UpToLast(command, '\\');
        if (!earlier.IsEmpty())
            proposal = earlier;
    }
    return proposal;
}

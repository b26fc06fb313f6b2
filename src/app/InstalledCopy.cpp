#include "InstalledCopy.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"
#include "../util/system/UninstallCommand.h"
#include "ExitCode.h"

bool FindInstalledCopyElsewhere(const SetupContext& context, CString& program) {
    ScopedRegKey key;
    CString command;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + context.AppTitle, KEY_READ, key) ||
        !QueryRegString(key, "UninstallString", command))
        return false;
    program = UninstallCommandProgram(command);
    if (program.IsEmpty())
        return false;
    // As a full path the installed copy, started by it, finds its own folder in the entry.
    char full[MAX_PATH];
    DWORD length = ::GetFullPathNameA(program, MAX_PATH, full, NULL);
    if (length > 0 && length < MAX_PATH)
        program = full;
    return !IsSameFolder(UpToLast(program, '\\'), context.ExeFolder);
}

bool RunInstalledUninstall(const char* program, bool silent, DWORD& exitCode) {
    STARTUPINFOA startup;
    ::ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    CString commandLine = silent ? QuietUninstallCommandText(program) : UninstallCommandText(program);
    char* buffer = commandLine.GetBuffer(commandLine.GetLength());
    BOOL started = ::CreateProcessA(program, buffer, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process);
    commandLine.ReleaseBuffer();
    if (!started)
        return false;
    ScopedHandle thread(process.hThread), child(process.hProcess);
    ::WaitForSingleObject(child, INFINITE);
    if (!::GetExitCodeProcess(child, &exitCode))
        exitCode = kExitNothingDone;
    return true;
}

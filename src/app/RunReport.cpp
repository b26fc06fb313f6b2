#include "RunReport.h"
#include "../util/folder/FileVersion.h"
#include "../util/log/RunLog.h"
#include "../util/text/ProfileSection.h"
#include "../util/text/SettingsFile.h"
#include "../util/text/Text.h"
#include "ExitCode.h"
#include "PackageNames.h"
#include "Settings.h"

void ReportProgramStart(const SetupContext& context) {
    FileVersion version = {0, 0, 0, 0};
    bool known = ReadFileVersion(context.ExePath, version);
    RunLogProgramStart(known ? FileVersionText(version) : CString("unknown"));
    wchar_t path[MAX_PATH + 1];
    DWORD length = ::GetModuleFileNameW(NULL, path, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH)
        RunLogWide("program: ", path);
    RunLogWide("command line: ", ::GetCommandLineW());
    CString system;
    system.Format("Windows %lu.%lu build %lu%s%s, code page %u (OEM %u), user language %04X",
                  context.OsVersion.dwMajorVersion, context.OsVersion.dwMinorVersion,
                  context.OsVersion.dwBuildNumber & 0xFFFF, context.OsVersion.szCSDVersion[0] ? " " : "",
                  context.OsVersion.szCSDVersion, ::GetACP(), ::GetOEMCP(), ::GetUserDefaultLangID());
    RunLogLine(system);
}

// Where the [Files] list ended: the first missing key ends it, and keys past a gap are never
// read (the package checker names them).
static void ReportListEnd(const SettingsFile& file, int count) {
    CList<CString> names;
    file.KeyNames(kFilesSection, names);
    CString line = "[Files] ends at " + ListKey(kFilesKeyWord, count) + ", the first missing or empty key";
    if (names.GetCount() > count) {
        CString more;
        more.Format("; %d more keys in the section are not read", names.GetCount() - count);
        line += more;
    }
    RunLogLine(line);
}

static const char* ModeName(SetupMode mode) {
    switch (mode) {
    case kModeSilent:
        return "mode: silent install";
    case kModeUninstall:
        return "mode: uninstall";
    case kModeQuietUninstall:
        return "mode: silent uninstall";
    case kModeInstall:
        break;
    }
    return "mode: interactive install";
}

void ReportSettings(const SetupContext& context, SetupMode mode) {
    RunLogLine(ModeName(mode));
    CString settings = SettingsFilePath(context.ExePath);
    if (::GetFileAttributesA(settings) == INVALID_FILE_ATTRIBUTES) {
        RunLogFailure("settings file", settings, ::GetLastError());
        return;
    }
    RunLogPath("settings file: ", settings);
    RunLogLine(CString("settings file encoding: ") + TextEncodingName(SettingsFile(settings).Encoding()));
    NamesProblem problem;
    if (FindNamesProblem(context, problem)) {
        RunLogLine("broken package: " + problem.what + (problem.value.IsEmpty() ? CString() : ": " + problem.value));
        return;
    }
    CString names;
    names.Format("AppTitle=%s, Vender=%s, Product=%s, %d files listed", static_cast<const char*>(context.AppTitle),
                 static_cast<const char*>(context.Vender), static_cast<const char*>(context.Product),
                 context.FileList.GetCount());
    RunLogLine(names);
    ReportListEnd(SettingsFile(settings), context.FileCount);
    OpenRunLog(context.AppTitle);
}

void ReportRecovery(const char* folder, bool recovered, const CList<FileFailure>& notRestored) {
    if (recovered)
        RunLogPath("an earlier run ended half-way was settled in ", folder);
    if (notRestored.IsEmpty())
        return;
    RunLogPath("an earlier run ended half-way could not all be taken back in ", folder);
    CString base = EnsureTrailingBackslash(folder);
    for (POSITION pos = notRestored.GetHeadPosition(); pos;) {
        const FileFailure& failure = notRestored.GetNext(pos);
        RunLogFailure("not restored yet", base + failure.name, failure.error);
    }
}

const char* ExitCodeMeaning(int exitCode) {
    switch (exitCode) {
    case kExitFinished:
        return "finished";
    case kExitNothingDone:
        return "nothing was done (cancelled, or the installed copy named by the uninstall entry is missing)";
    case kExitFolderFailed:
        return "the install folder could not be created, or is a drive's root or a system folder; nothing was installed";
    case kExitCopyFailed:
        return "the install failed and was taken back, or shortcuts could not be written";
    case kExitBrokenPackage:
        return "a broken package (settings file missing or unusable), or nothing to uninstall; nothing was done";
    case kExitFolderUnusable:
        return "the program's folder has no name this program can use; nothing was done";
    case kExitOtherProgram:
        return "the folder holds another program's install; nothing was done";
    case kExitRecoveryFailed:
        return "an earlier run ended half-way could not all be taken back; nothing else was done";
    case kExitJournalNotOurs:
        return "a journal in the folder is not this program's; nothing was done";
    case kExitUninstallPartial:
        return "the installed files could not be known; what could be was removed";
    case kExitAlreadyRunning:
        return "another run of the program is going on; nothing was done";
    case kExitRestartNeeded:
        return "installed; a restart of Windows completes it";
    }
    return "unknown";
}

CString RunLogProduct(const SetupContext& context) {
    if (HasUsableNames(context))
        return context.AppTitle;
    CString name = PathFileName(context.ExePath);
    int dot = FindLastChar(name, '.');
    if (dot > 0)
        name = name.Left(dot);
    return name.IsEmpty() ? CString("setup") : name;
}

void ReportExit(const SetupContext& context, int exitCode) {
    CString line;
    line.Format("exit code %d: %s", exitCode, ExitCodeMeaning(exitCode));
    RunLogLine(line);
    OpenRunLog(RunLogProduct(context));
}

// setupcheck: prints what an install of a folder's settings file would do into the default
// folder, with the program's own rules, and changes nothing.
// Usage: setupcheck [/cp:CODEPAGE] FOLDER | SETTINGS-FILE | SETUP-PROGRAM
// The names are checked against the running system's code page, or the one given: the machines
// that will run the package are the publisher's question.
// Exit code: 0 no problems, 1 problems (listed at the end), 2 no settings file to read.
#include <stdio.h>
#include <stdlib.h>
#include "../app/InstallFolder.h"
#include "../app/PackageNames.h"
#include "../app/Settings.h"
#include "../util/text/Text.h"
#include "CheckFiles.h"
#include "CheckJournal.h"
#include "CheckListKeys.h"
#include "CheckNames.h"
#include "CheckRecord.h"
#include "CheckRegistry.h"
#include "CheckValues.h"

static bool IsFolder(const char* path) {
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The setup program whose settings file the argument names: a folder means its SETUP.EXE,
// a settings file the program of the same name.
static CString SetupProgramPath(const char* argument) {
    char full[MAX_PATH] = "";
    ::GetFullPathNameA(argument, MAX_PATH, full, NULL);
    if (IsFolder(full))
        return EnsureTrailingBackslash(full) + "SETUP.EXE";
    if (HasExtension(full, ".exe"))
        return full;
    return UpToLast(full, '.') + "EXE";
}

static void CheckSettingsValues(const SetupContext& context, CheckReport& report) {
    report.Heading("Settings");
    const struct {
        const char* key;
        const CString& value;
    } values[] = {
        {"AppTitle", context.AppTitle},     {"Vender", context.Vender},
        {"Product", context.Product},       {"SendTo", context.SendTo},
        {"Client", context.Client},         {"MAPI", context.MAPI},
        {"Description", context.Description}, {"UrlAssociations", context.UrlAssociations},
        {"ProgId", context.ProgId},
    };
    for (const auto& value : values) {
        report.Line(CString(value.key) + "=" + value.value);
        CheckValue(value.key, value.value, report);
    }
}

static bool ParseCodePage(const char* argument, UINT& codePage) {
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, argument, 4, "/cp:", 4) != CSTR_EQUAL)
        return false;
    char* end = nullptr;
    unsigned long value = strtoul(argument + 4, &end, 10);
    CPINFO info;
    if (!argument[4] || *end || !::GetCPInfo(static_cast<UINT>(value), &info))
        return false;
    codePage = static_cast<UINT>(value);
    return true;
}

int main(int argc, char** argv) {
    UINT codePage = ::GetACP();
    const char* argument = argc == 2 ? argv[1] : nullptr;
    if (argc == 3 && ParseCodePage(argv[1], codePage))
        argument = argv[2];
    if (!argument) {
        fprintf(stderr, "usage: setupcheck [/cp:CODEPAGE] FOLDER | SETTINGS-FILE | SETUP-PROGRAM\n");
        return 2;
    }
    SetupContext context;
    context.ExePath = SetupProgramPath(argument);
    context.ExeFolder = UpToLast(context.ExePath, '\\');
    CString settingsPath = SettingsFilePath(context.ExePath);
    if (::GetFileAttributesA(settingsPath) == INVALID_FILE_ATTRIBUTES) {
        fprintf(stderr, "setupcheck: no settings file %s\n", static_cast<const char*>(settingsPath));
        return 2;
    }
    CWinApp app;
    LoadSettings(app, context);
    SettingsFile settings(settingsPath);
    CheckReport report(::GetStdHandle(STD_OUTPUT_HANDLE));
    report.Write("Settings file " + settingsPath + "\n");
    // Refused for its letters, the package does nothing more: what follows would only show '?'.
    if (CheckEncoding(settings, context, codePage, report)) {
        CheckListKeys(settings, kFilesSection, kFilesKeyWord, context.FileCount, report);
        return report.PrintVerdict();
    }
    CheckShippedJournal(context, report);
    if (context.AppTitle.IsEmpty()) {
        report.Problem("AppTitle is empty or missing: the setup program does nothing at all");
        return report.PrintVerdict();
    }
    NamesProblem names;
    if (FindNamesProblem(context, names)) {
        report.Problem("AppTitle=" + context.AppTitle + ", Vender=" + context.Vender +
                       ": each must be one plain name, and the default folder and uninstall key must fit the "
                       "system's limits; the setup program changes nothing (exit code 4); " + names.what);
        return report.PrintVerdict();
    }
    CheckSettingsValues(context, report);

    CString target = DefaultInstallFolder(context);
    report.Heading("Install folder (the default; an earlier install's folder is proposed instead)");
    report.Line(target);
    InstalledFiles installed;
    CheckFileList(context, target, report, installed);
    CheckListKeys(settings, kFilesSection, kFilesKeyWord, context.FileCount, report);
    CheckInstallRecord(context, target, installed, report);
    CheckUninstallEntry(app, context, report);
    CheckShortcuts(context, target, report);
    CheckGroup(context, target, installed, report);
    CheckListKeys(settings, kGroupSection, kGroupKeyWord, context.GroupList.GetCount(), report);
    CheckMailClient(context, target, installed, report);
    return report.PrintVerdict();
}

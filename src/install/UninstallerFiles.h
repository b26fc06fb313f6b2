#pragma once
// The setup program's own files in an install folder, which the uninstall entry's command needs:
// the program's copy, its settings file's copy and the install record. Their names come from the
// package (the program's name, the settings file found beside it); they are derived here once a
// run and handed to every step that places, records or names them.
#include "../context/SetupContext.h"
#include "../framework/AfxString.h"

struct UninstallerFiles {
    // settingsPath: the package's settings file; folder: the install folder (with or without its
    // trailing backslash).
    UninstallerFiles(const SetupContext& context, const char* settingsPath, const char* folder);

    CString programSource;   // the setup program that runs
    CString settingsSource;  // the settings file beside it
    CString folder;          // the install folder, ending with a backslash
    CString program;         // the program's copy in folder: the uninstaller
    CString settings;        // the settings file's copy beside it (InstalledSettingsName)
    CString record;          // the install record beside it (InstallRecordPath)
};

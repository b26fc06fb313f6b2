#pragma once
// The process's exit status, for deployment tools that run the silent install.
#include "../install/Install.h"

enum SetupExitCode {
    kExitFinished = 0,       // the install or uninstall ran to its end
    kExitNothingDone = 1,    // the user cancelled: nothing was changed
    // The target folder could not be created, or is one no application is installed into (a
    // drive's root, the Windows folder or one inside it, a program-files folder itself, a
    // user-profile root): nothing was changed.
    kExitFolderFailed = 2,
    kExitCopyFailed = 3,     // a failed run (nothing changed) or shortcuts that could not be written
    kExitBrokenPackage = 4,  // no settings file, or names it cannot use: nothing was changed; a retry fails again
    // The program's own folder has a name the system's code page cannot spell, and the volume
    // keeps no short name for it: nothing was changed; the package works from another folder.
    kExitFolderUnusable = 5,
    // The proposed folder holds another program's install (its settings file, or an uninstall
    // entry naming the folder): nothing was changed; a retry fails again until another folder
    // is chosen.
    kExitOtherProgram = 6,
    // An earlier run in the folder was ended half-way (a kill, a restart) and what it changed
    // could not all be restored (a file still in use): nothing else was changed; the journal
    // stays, and the next run finishes restoring it.
    kExitRecoveryFailed = 7,
    // A file lies in the folder under the name of the program's journal ("SETUP.JNL") that is
    // not one this program wrote (planted, damaged, a link): nothing it names was touched and
    // nothing was changed. A retry fails again until the file is looked at and deleted.
    kExitJournalNotOurs = 8,
    // An uninstall whose settings file and install record were both missing: it removed the
    // uninstall entries naming it and itself, and left the files of its folder, which it could
    // not know (a box names the folder). Nothing finishes it; the folder is removed by hand.
    kExitUninstallPartial = 9,
    // Everything is placed, but files that were in use take their new version at the next start
    // of Windows: the code Windows Installer, winget and Intune read as "a restart completes it".
    kExitRestartNeeded = 3010,
    // Another run of a program made with this one (any package) is going on: nothing was
    // changed; a retry once it has ended goes through. Windows Installer's
    // ERROR_INSTALL_ALREADY_RUNNING, which deployment tools retry.
    kExitAlreadyRunning = 1618,
};

// The exit code of an install that ended with result. A failure outweighs a restart: a
// deployment tool must hear of it (the interactive run tells the user of both).
SetupExitCode InstallExitCode(InstallResult result);

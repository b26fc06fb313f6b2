#pragma once
// The process's exit status, for deployment tools that run the silent install.
enum SetupExitCode {
    kExitFinished = 0,       // the install or uninstall ran to its end
    kExitNothingDone = 1,    // the user cancelled: nothing was changed
    kExitFolderFailed = 2,   // the target folder could not be created
    kExitCopyFailed = 3,     // the install finished, but one or more files were not copied
    kExitBrokenPackage = 4,  // no settings file, or names it cannot use: nothing was changed; a retry fails again
};

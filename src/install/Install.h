#pragma once
// The install sequence, in its fixed order: target folder, copy, install record and uninstall
// entry, Send To and desktop shortcuts, mail client, Start-menu group, completion. Up to the
// entry and the record it is all or nothing: a failure there, or a run that is ended half-way,
// leaves what was there before; a run ended after that (its commit) is finished by the next
// start, shortcuts included (transaction/RunJournal.h).
#include "../context/SetupContext.h"
#include "InstallObserver.h"
#include "InstallOptions.h"

// What the user asked for.
struct InstallRequest {
    CString targetFolder;      // as typed; the install gives it its trailing backslash
    InstallOptions options;    // the shortcut steps may clear allUsers
    CString uninstallMessage;  // the UninstMessage setting; empty: no uninstall entry
};

enum InstallResult {
    kInstallFinished,       // every file and shortcut is in place
    kInstallFolderFailed,   // the target folder could not be created; nothing else was done
    kInstallIncomplete,     // everything is installed but shortcuts that could not be written, or a
                            // file in use that the restart's list refused
    kInstallUndone,         // a file, the entry or the record could not be placed: nothing was changed
    kInstallRestartNeeded,  // everything is placed, some files only at the next start of Windows
    kInstallRecoveryFailed, // an earlier run's journal could not be settled: nothing else was done
    kInstallJournalRefused, // a file under the journal's name is not the program's own: nothing was done
    kInstallCancelled,      // the user stopped the copy: the run was taken back, nothing was changed
};

// Runs the whole install for context's application. settingsPath is the settings file that
// goes beside the setup program's copy. request comes back with the folder and options as
// the steps used them.
InstallResult InstallApplication(const SetupContext& context, const char* settingsPath, InstallRequest& request,
                                 InstallObserver& observer);

#pragma once
#include "../context/SetupContext.h"
#include "../util/folder/PendingReplacement.h"
#include "InstallObserver.h"
#include "UninstallerFiles.h"
#include "../transaction/RunJournal.h"

// What the copy did, for the steps after it: the report, the uninstall entry (which describes
// the files as they will be after a restart), and the undoing of a run that failed.
struct CopyOutcome {
    CopyOutcome() : replacedFiles(0), keptFiles(0), skippedEntries(0), uninstallerPlaced(false), stopped(false) {}
    CList<FileFailure> failures;    // files not placed, now or at the restart
    PendingReplacements replaced;   // targets in use that take their new version at the restart
    CList<CString> createdFiles;    // targets that did not exist before this run
    int replacedFiles;              // earlier files replaced now
    int keptFiles;                  // settings-type files kept as the user left them, and files
                                    // that already are the package's (the installed copy run again)
    int skippedEntries;             // [Files] entries that place nothing, each told in the log
    CList<CString> createdFolders;  // folders this run made, outermost first
    // Targets copied in place while an earlier run's replacement waits for the restart: that
    // replacement goes once the run is complete.
    CList<CString> supersededWaiting;
    bool uninstallerPlaced;         // the setup program and its settings file are whole copies
    bool stopped;                   // the observer asked to stop: the copy ended early
};

// Copies the [Files] entries from ExeFolder into the install folder, then the settings file and
// the setup program beside them (files), reporting the position after each. Targets in use are
// tried again while the observer asks for it, then their copies wait beside them for the next
// start of Windows. An existing file is replaced only once the journal has kept it (journal
// holds the plan of CopyTargets). The observer is asked after each file whether to stop.
void CopyFiles(const SetupContext& context, const UninstallerFiles& files, RunJournal& journal, CopyOutcome& outcome,
               InstallObserver& observer);

// Appends the full path of every file CopyFiles may place, in its order.
void CopyTargets(const SetupContext& context, const UninstallerFiles& files, CList<CString>& targets);

// targetFolder + the source part of the first [Files] entry; empty without entries.
CString MainProgramPath(const SetupContext& context, const char* targetFolder);

#pragma once
// The first thing every start does in the folder it works on: a run that an earlier start left
// half-way there (a kill, a restart, a power cut) is taken back, or finished where it was
// complete. The folder then holds one whole version, or what was there before the run.
#include "../framework/AfxList.h"
#include "FileFailure.h"

enum RecoveryResult {
    kNoInterruptedRun,   // no journal: nothing to do
    kRecovered,          // an interrupted run was taken back, or finished
    kRecoveredRestart,   // finished, and some of its new files wait for the restart (in use)
    kRecoveryFailed,     // some of it could not be restored: the journal stays for the next try
    kRecoveryRefused,    // the journal is not the program's own: nothing was touched
};

// The engine's steps after a run's commit (shortcuts, registrations), which a complete run that
// was ended before them still owes. They must come out the same however often they are done.
class CommittedSteps {
public:
    // folder: the run's folder (ending with a backslash); after: the word the run saved.
    virtual void Finish(const char* folder, const char* after) = 0;

protected:
    ~CommittedSteps() {}
};

// Looks for the journal in folder (which ends with a backslash), and takes back or finishes the
// run that left it; a complete run's last steps go to steps. notRestored gets what could not be
// restored. entryKey: the program's uninstall entry below HKEY_LOCAL_MACHINE, the only key a
// journal may restore.
RecoveryResult RecoverInterruptedRun(const char* folder, const char* entryKey, CommittedSteps& steps,
                                     CList<FileFailure>& notRestored);

#pragma once
#include "../context/SetupContext.h"
#include "../util/PendingReplacement.h"
#include "InstallObserver.h"

// An earlier file that this run replaced, kept aside as KeptFilePath(target) until the run's
// end, with the attributes it had.
struct KeptFile {
    CString target;
    DWORD attributes;
};

// What the copy did, for the steps after it: the report, the uninstall entry (which describes
// the files as they will be after a restart), and the undoing of a run that failed.
struct CopyOutcome {
    CopyOutcome() : uninstallerPlaced(false) {}
    CList<FileFailure> failures;    // files not placed, now or at the restart
    PendingReplacements replaced;   // targets in use that take their new version at the restart
    CList<CString> createdFiles;    // targets that did not exist before this run
    CList<KeptFile> kept;           // targets that existed, their earlier files kept aside
    CList<CString> createdFolders;  // folders this run made, outermost first
    bool uninstallerPlaced;         // the setup program and its settings file are whole copies
};

// Copies the [Files] entries from ExeFolder into targetFolder (which ends with a backslash),
// then the settings file (settingsPath) and the setup program beside them, reporting the
// position after each. Targets in use are tried again while the observer asks for it, then
// left to the next start of Windows.
void CopyFiles(const SetupContext& context, const char* settingsPath, const char* targetFolder,
               CopyOutcome& outcome, InstallObserver& observer);

// The name beside target under which its earlier file waits for the run's end: "<target>.~old".
CString KeptFilePath(const char* target);

// Takes a failed run back: the kept files return, and the files and folders it created and
// the replacements it left waiting go. The folder then holds what it held before the run.
void UndoCopy(const CopyOutcome& outcome);

// Ends a run that succeeded: the kept files are deleted, or at the next start of Windows.
void DropKeptFiles(const CopyOutcome& outcome);

// targetFolder + the source part of the first [Files] entry; empty without entries.
CString MainProgramPath(const SetupContext& context, const char* targetFolder);

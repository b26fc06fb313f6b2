#pragma once
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"
#include "../transaction/FileFailure.h"

// The most names a box lists; past them it gives their count.
const int kMaxNamesShown = 10;

// What the completion message tells besides the install itself.
struct CompletionNotes {
    bool restartNeeded;     // files that were in use take their new version at the next start of Windows
    bool shortcutsMissing;  // shortcuts could not be written (each told by LinkStageFailed)
    bool folderOpen;        // any user can change the program in its folder: its volume keeps no
                            // permissions, or they could not be set
};

// What the install steps report to whoever runs them, and what they ask to have shown or
// opened: the steps never touch the screen themselves. The setup dialog shows and opens.
// In a silent run the engine asks nothing and shows nothing: no one is there to answer.
class InstallObserver {
public:
    virtual void SetProgress(int position) = 0;
    // Asked after each file of the copy: true when the user asked to stop, and the run is then
    // taken back. Whoever shows no Cancel button never asks to stop.
    virtual bool StopRequested() { return false; }
    // A program file (".exe") could not be copied; sourcePart as written in the settings file.
    virtual void ProgramCopyFailed(const char* sourcePart, DWORD error) = 0;
    // Files whose targets are in use, one name per line: true to try them again (the user
    // closed the application), false to have them replaced at the next start of Windows.
    virtual bool RetryFilesInUse(const char* names) = 0;
    // The files are copied and the uninstall entry is written; the rest needs no window.
    virtual void FilesInstalled() = 0;
    // A stage of writing a shortcut failed: "SetPath failed!", "SetDescription failed!" or
    // "Save failed!".
    virtual void LinkStageFailed(const char* message) = 0;
    // A folder a shortcut goes into exists, but the system gives this program no spelling of its
    // name that it can use (see SystemPath.h); folder as far as the code page spells it.
    virtual void FolderNameUnusable(const char* folder) = 0;
    // The completion message of an interactive install, saying what notes holds.
    virtual void InstallCompleted(const CompletionNotes& notes) = 0;
    // What could not be placed (files, the install record, the uninstall entry). With
    // notRestored empty the run took everything back, so the folder, the entry, the record and
    // the shortcuts are as they were before it, an earlier version's or none; otherwise
    // notRestored names what could not be restored yet, which the next start finishes.
    virtual void InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) = 0;
    // An earlier run in the folder was ended half-way and what it changed could not all be
    // restored (notRestored): this run changed nothing; the next start tries again.
    virtual void RecoveryFailed(const CList<FileFailure>& notRestored) = 0;
    // What lies in the folder under the journal's name (path) is not a journal this program
    // wrote: nothing it names was touched, and this run changed nothing.
    virtual void JournalNotOurs(const char* path) = 0;
    // Opens a folder or a document with the shell's "open" verb (the target folder, the
    // group folder, the readme); whether it exists is not checked. The log tells whether it opened.
    virtual void Open(const char* path) = 0;

protected:
    ~InstallObserver() {}
};

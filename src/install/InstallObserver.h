#pragma once
#include <windows.h>

// What the install steps report to whoever runs them, and what they ask to have shown or
// opened: the steps never touch the screen themselves. The setup dialog shows and opens.
class InstallObserver {
public:
    virtual void SetProgress(int position) = 0;
    // A program file (".exe") could not be copied; sourcePart as written in the settings file.
    virtual void ProgramCopyFailed(const char* sourcePart, DWORD error) = 0;
    // The files are copied and the uninstall entry is written; the rest needs no window.
    virtual void FilesInstalled() = 0;
    // A stage of writing a shortcut failed: "SetPath failed!", "SetDescription failed!" or
    // "Save failed!". Told in silent runs too.
    virtual void LinkStageFailed(const char* message) = 0;
    // The completion message of an interactive install.
    virtual void InstallCompleted() = 0;
    // Opens a folder or a document with the shell's "open" verb (the target folder, the
    // group folder, the readme); whether it exists is not checked.
    virtual void Open(const char* path) = 0;

protected:
    ~InstallObserver() {}
};

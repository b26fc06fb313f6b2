#pragma once
#include "../install/InstallObserver.h"

// The install as the user sees it: message boxes, and folders and the readme opened by the
// shell. The setup dialog adds its progress bar and hides itself when the files are in.
class InstallScreen : public InstallObserver {
public:
    void SetProgress(int) override {}
    void ProgramCopyFailed(const char* sourcePart, DWORD error) override;
    bool RetryFilesInUse(const char* names) override;
    void FilesInstalled() override {}
    void LinkStageFailed(const char* message) override;
    void FolderNameUnusable(const char* folder) override;
    void InstallCompleted(bool restartNeeded, bool shortcutsMissing) override;
    void InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) override;
    void RecoveryFailed(const CList<FileFailure>& notRestored) override;
    void Open(const char* path) override;
};

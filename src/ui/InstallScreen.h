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
    void InstallCompleted(const CompletionNotes& notes) override;
    void InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) override;
    void RecoveryFailed(const CList<FileFailure>& notRestored) override;
    void JournalNotOurs(const char* path) override;
    void Open(const char* path) override;

    // A folder typed in the setup dialog that could not be made (notMade) or that has no name
    // this program can use; typed as the user wrote it.
    void FolderRefused(const wchar_t* typed, bool notMade);
    // The folder chosen holds another program's install.
    void OtherProgramInFolder(const char* folder, const char* other);
    // The folder chosen is a drive's root or a system folder (RefusedFolder.h).
    void SystemFolderRefused(const char* folder);
    // An older version of the program over a newer one: true when the user goes on.
    bool ConfirmDowngrade(const char* installedVersion, const char* packageVersion);
};

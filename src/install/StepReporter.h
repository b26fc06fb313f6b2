#pragma once
#include "InstallObserver.h"

// Stands between the install steps and whoever runs them. It counts the shortcuts that could
// not be written, for the run's outcome, and in a silent run keeps every failure box and
// question from the screen: a deployment tool runs "s" with no one there to answer, so a box
// would wait for ever. What a box would have said goes into the outcome instead. (The steps
// themselves ask for no completion message and open nothing in a silent run.) Every failure
// also goes into the run's log, with its path under target (the install folder).
class StepReporter : public InstallObserver {
public:
    StepReporter(InstallObserver& screen, bool silent, const char* target)
        : m_screen(screen), m_silent(silent), m_target(target), m_linkFailures(0) {}

    int LinkFailures() const { return m_linkFailures; }

    void SetProgress(int position) override { m_screen.SetProgress(position); }
    // A silent run has no one to ask to stop.
    bool StopRequested() override { return !m_silent && m_screen.StopRequested(); }
    void ProgramCopyFailed(const char* sourcePart, DWORD error) override;
    bool RetryFilesInUse(const char* names) override;
    void FilesInstalled() override { m_screen.FilesInstalled(); }
    void LinkStageFailed(const char* message) override;
    void FolderNameUnusable(const char* folder) override;
    void InstallCompleted(const CompletionNotes& notes) override { m_screen.InstallCompleted(notes); }
    void InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) override;
    void RecoveryFailed(const CList<FileFailure>& notRestored) override;
    void JournalNotOurs(const char* path) override {
        if (!m_silent)
            m_screen.JournalNotOurs(path);
    }
    void Open(const char* path) override { m_screen.Open(path); }

private:
    InstallObserver& m_screen;
    bool m_silent;
    const char* m_target;
    int m_linkFailures;
};

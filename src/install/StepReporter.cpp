#include "StepReporter.h"

void StepReporter::ProgramCopyFailed(const char* sourcePart, DWORD error) {
    if (!m_silent)
        m_screen.ProgramCopyFailed(sourcePart, error);
}

bool StepReporter::RetryFilesInUse(const char* names) { return !m_silent && m_screen.RetryFilesInUse(names); }

void StepReporter::LinkStageFailed(const char* message) {
    ++m_linkFailures;
    if (!m_silent)
        m_screen.LinkStageFailed(message);
}

void StepReporter::InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) {
    if (!m_silent)
        m_screen.InstallFailed(failures, notRestored);
}

void StepReporter::RecoveryFailed(const CList<FileFailure>& notRestored) {
    if (!m_silent)
        m_screen.RecoveryFailed(notRestored);
}

void StepReporter::FolderNameUnusable(const char* folder) {
    ++m_linkFailures;
    if (!m_silent)
        m_screen.FolderNameUnusable(folder);
}

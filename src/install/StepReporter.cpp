#include "StepReporter.h"
#include "../util/log/RunLog.h"

// A failure's name as the log gives it: a registry key or a full path as it is, a name of the
// settings file under the install folder.
static CString FailurePath(const char* target, const char* name) {
    CString text(name);
    if (text.Left(5).CompareNoCase("HKLM\\") == 0 || (text.GetLength() > 1 && text[1] == ':') ||
        text.Left(2) == "\\\\")
        return text;
    return CString(target) + text;
}

static void LogFailures(const char* what, const char* target, const CList<FileFailure>& failures) {
    for (POSITION pos = failures.GetHeadPosition(); pos;) {
        const FileFailure& failure = failures.GetNext(pos);
        RunLogFailure(what, FailurePath(target, failure.name), failure.error);
    }
}

void StepReporter::ProgramCopyFailed(const char* sourcePart, DWORD error) {
    if (!m_silent)
        m_screen.ProgramCopyFailed(sourcePart, error);
}

bool StepReporter::RetryFilesInUse(const char* names) {
    bool retry = !m_silent && m_screen.RetryFilesInUse(names);
    CString line("files in use");
    line += retry ? ", tried again: " : ", left to the next start of Windows: ";
    for (const char* c = names; *c; ++c)
        line += *c == '\n' ? CString(", ") : CString(c, 1);
    RunLogLine(line);
    return retry;
}

void StepReporter::LinkStageFailed(const char* message) {
    ++m_linkFailures;
    RunLogLine(CString("shortcut: ") + message);
    if (!m_silent)
        m_screen.LinkStageFailed(message);
}

void StepReporter::InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) {
    LogFailures("failed", m_target, failures);
    RunLogLine(notRestored.IsEmpty() ? "the run was taken back: nothing was changed"
                                     : "the run was taken back, but not all of it yet (the next start finishes):");
    LogFailures("not restored yet", m_target, notRestored);
    if (!m_silent)
        m_screen.InstallFailed(failures, notRestored);
}

void StepReporter::RecoveryFailed(const CList<FileFailure>& notRestored) {
    RunLogLine("an earlier run ended half-way in the folder could not all be taken back:");
    LogFailures("not restored yet", m_target, notRestored);
    if (!m_silent)
        m_screen.RecoveryFailed(notRestored);
}

void StepReporter::FolderNameUnusable(const char* folder) {
    ++m_linkFailures;
    RunLogLine(CString("shortcut folder has no name this program can use: ") + folder);
    if (!m_silent)
        m_screen.FolderNameUnusable(folder);
}

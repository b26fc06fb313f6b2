#include "FileCopier.h"
#include "../util/folder/FileSystem.h"
#include "../util/log/RunLog.h"
#include "../util/system/KillPoint.h"
#include "../util/text/Text.h"

namespace {

bool IsExistsError(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

bool IsDiskFullError(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Stands for "the target is held open by a program" among the copy's results; no system error
// has this code, so a source that some program holds is never taken for it.
const DWORD kTargetInUse = 0xFFFFFFFF;

// One name per line; past kMaxNamesShown only their count, as the failure box does.
CString Names(const CList<FileCopy>& files) {
    CString names;
    int shown = 0;
    for (POSITION pos = files.GetHeadPosition(); pos && shown < kMaxNamesShown; ++shown)
        names += (names.IsEmpty() ? CString() : CString("\n")) + files.GetNext(pos).name;
    if (files.GetCount() > shown) {
        CString more;
        more.Format("\n... (+%d)", files.GetCount() - shown);
        names += more;
    }
    return names;
}

void MoveAll(CList<FileCopy>& from, CList<FileCopy>& to) {
    for (POSITION pos = from.GetHeadPosition(); pos;)
        to.AddTail(from.GetNext(pos));
    from.RemoveAll();
}

}  // namespace

bool FileCopier::Place(const FileCopy& file) {
    DWORD error = LeadsOutside(file.target) ? ERROR_ACCESS_DENIED
                  : file.whole              ? CopyWhole(file)
                                            : CopyReplacing(file.source, file.target);
    if (error == ERROR_SUCCESS)
        return true;
    if (error == kTargetInUse) {
        m_inUse.AddTail(file);
        return true;
    }
    if (IsMissingFromPackage(file.source, m_packageFile))
        return false;
    m_outcome.failures.AddTail(FileFailure{file.name, error});
    if (file.listed && HasExtension(file.name, ".exe"))
        m_observer.ProgramCopyFailed(file.name, error);
    return true;
}

bool FileCopier::PlaceIfAbsent(const char* source, const CString& target, const char* name) {
    if (LeadsOutside(target)) {
        m_outcome.failures.AddTail(FileFailure{name, ERROR_ACCESS_DENIED});
        return true;
    }
    if (m_door.CopyNew(source, target) == ERROR_SUCCESS) {
        Created(target);
        return true;
    }
    if (::GetFileAttributesA(source) == INVALID_FILE_ATTRIBUTES)
        return false;
    if (::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES)
        ++m_outcome.keptFiles;
    return true;
}

void FileCopier::ResolveFilesInUse() {
    while (!m_inUse.IsEmpty() && m_observer.RetryFilesInUse(Names(m_inUse))) {
        CList<FileCopy> tried;
        MoveAll(m_inUse, tried);
        for (POSITION pos = tried.GetHeadPosition(); pos;)
            Place(tried.GetNext(pos));
    }
    for (POSITION pos = m_inUse.GetHeadPosition(); pos;) {
        const FileCopy& file = m_inUse.GetNext(pos);
        // A replacement that an earlier run left waiting is kept, for a run that fails.
        CString waiting = PendingReplacementPath(file.target);
        DWORD error = ERROR_SUCCESS;
        if (m_waiting.Contains(file.target) && ::GetFileAttributesA(waiting) != INVALID_FILE_ATTRIBUTES)
            error = m_journal.KeepAside(waiting);
        if (error == ERROR_SUCCESS)
            error = PlaceWaitingCopy(m_door, file.source, file.target);
        if (error == ERROR_SUCCESS) {
            m_outcome.replaced.Add(file.target);
            PassKillPoint();
        } else {
            m_outcome.failures.AddTail(FileFailure{file.name, Refused(error, file.target)});
        }
    }
    m_inUse.RemoveAll();
}

// The install folder may be one that users without administrator rights can write to: a
// subfolder one of them replaced by a link leads elsewhere, and nothing is written there.
bool FileCopier::LeadsOutside(const CString& target) {
    if (!m_door.LeadsOutside(target))
        return false;
    RunLogPath("refused: a folder of the install that leads outside it: ", target);
    return true;
}

// A file at a target's own name that really lies outside the install folder (a link a user put
// there) is neither moved, written nor deleted: the copy fails as one refused.
DWORD FileCopier::Refused(DWORD error, const CString& target) {
    if (error != kLeadsOutside)
        return error;
    RunLogPath("refused: a file of the install that leads outside it: ", target);
    return ERROR_ACCESS_DENIED;
}

// Copies source to target, replacing an existing file; ERROR_SUCCESS, kTargetInUse or the
// copy's error.
DWORD FileCopier::CopyReplacing(const char* source, const CString& target) {
    // A target that lay there when the run began is replaced at once: under Wine a copy that
    // finds its target costs half a copy before it fails. A missing source leaves it as it is.
    if (m_journal.FoundBefore(target) && ::GetFileAttributesA(source) != INVALID_FILE_ATTRIBUTES)
        return Replace(source, target);
    // A name the listing found free is copied as new: a link put there since makes it fail.
    DWORD error = m_door.CopyNew(source, target);
    if (error == ERROR_SUCCESS)
        return Created(target);
    if (error == ERROR_PATH_NOT_FOUND && FileExists(source) &&
        m_folders.Make(target.Left(FindLastChar(target, '\\')), m_outcome.createdFolders)) {
        error = m_door.CopyNew(source, target);
        if (error == ERROR_SUCCESS)
            return Created(target);
    }
    if (IsExistsError(error))
        return Replace(source, target);
    // A new file cut short by a full disk is no file of the application.
    if (IsDiskFullError(error))
        m_door.Remove(target);
    return Refused(error, target);
}

// Writes source beside target and puts it in target's place by one rename; ERROR_SUCCESS,
// kTargetInUse or the error.
DWORD FileCopier::CopyWhole(const FileCopy& file) {
    DWORD attributes = ::GetFileAttributesA(file.target);
    bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (existed && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;  // as a copy over a folder is refused
    if (existed && m_sameFile.IsSameFile(file.source, file.target)) {
        ++m_outcome.keptFiles;
        return ERROR_SUCCESS;
    }
    // What lies at the name beside (left by a cut run, or put there) goes through a checked
    // handle first, and the copy makes a new file.
    CString written = WrittenBesidePath(file.target);
    DWORD error = m_door.Remove(written);
    if (error == ERROR_SUCCESS)
        error = m_door.CopyNew(file.source, written);
    if (error == ERROR_SUCCESS)
        error = m_door.Flush(written);
    if (error == ERROR_SUCCESS)
        error = m_journal.ReplaceWhole(written, file.target);
    if (error != ERROR_SUCCESS) {
        if (error != kLeadsOutside)
            m_door.Remove(written);
        return existed && IsInUseError(error) ? kTargetInUse : Refused(error, file.target);
    }
    if (!existed)
        return Created(file.target);
    ++m_outcome.replacedFiles;
    if (m_waiting.Contains(file.target))
        m_outcome.supersededWaiting.AddTail(file.target);
    return ERROR_SUCCESS;
}

// The earlier file goes aside first, so that a failed run can put it back.
DWORD FileCopier::Replace(const char* source, const CString& target) {
    if (m_sameFile.IsSameFile(source, target)) {
        ++m_outcome.keptFiles;
        return ERROR_SUCCESS;
    }
    // A read-only file refuses the writer that tells whether a program holds it, so it loses
    // its attributes first, through a handle whose location is checked; a file that is put back
    // gets them back from the journal. Others go aside as they are (under Wine a change of
    // attributes costs three server requests).
    DWORD attributes = ::GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;  // as a copy over a folder is refused
    bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    DWORD error = ERROR_SUCCESS;
    bool cleared = false;
    if (readOnly) {
        DWORD change = m_door.SetAttributes(target, FILE_ATTRIBUTE_NORMAL);
        cleared = change == ERROR_SUCCESS;
        if (change == kLeadsOutside)
            error = change;
    }
    // The journal opens the file for writing without sharing (a program that holds it refuses)
    // and renames it to its backup through that handle.
    if (error == ERROR_SUCCESS)
        error = m_journal.KeepAside(target);
    if (error != ERROR_SUCCESS) {
        if (cleared)
            m_door.SetAttributes(target, attributes);
        if (error == kLeadsOutside)
            return Refused(error, target);
        return IsInUseError(error) && FileExists(target) ? kTargetInUse : error;
    }
    error = m_door.CopyNew(source, target);
    if (error != ERROR_SUCCESS) {
        // Cut short, or a source that cannot be read: the kept file comes back at once (or
        // with the undo, where it cannot now).
        if (error != kLeadsOutside)
            m_door.Remove(target);
        m_journal.PutBackKept(target);
        return Refused(error, target);
    }
    ++m_outcome.replacedFiles;
    PassKillPoint();
    // A replacement that an earlier run left waiting would undo this copy at the restart:
    // it goes once the run is complete (a run that fails leaves it as it was).
    if (m_waiting.Contains(target))
        m_outcome.supersededWaiting.AddTail(target);
    return ERROR_SUCCESS;
}

DWORD FileCopier::Created(const CString& target) {
    m_outcome.createdFiles.AddTail(target);
    PassKillPoint();
    return ERROR_SUCCESS;
}

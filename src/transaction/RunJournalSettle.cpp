// The run journal's moves on the disk: a backup taken, a file replaced whole, a run taken back,
// a complete run's commit carried out.
#include <string.h>
#include "../util/text/FileNameCompare.h"
#include "../util/system/KillPoint.h"
#include "../util/folder/PendingReplacement.h"
#include "../util/system/RenameSchedule.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "RunJournal.h"

static bool IsWaitingReplacement(const CString& name) {
    CString suffix = PendingReplacementPath("");
    return name.GetLength() > suffix.GetLength() && EndsWithFileName(name, suffix);
}

// Deletes the file at path, read-only as it may be; ERROR_SUCCESS also when it is not there. A
// folder there is no file of the run's: it stays; nor is a path too long for the program to make.
static DWORD DeleteIfThere(const FolderDoor& door, const char* path) {
    if (!FitsMaxPath(path))
        return ERROR_SUCCESS;
    DWORD error = door.Remove(path);
    if (error == ERROR_ACCESS_DENIED) {
        DWORD attributes = ::GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return ERROR_SUCCESS;
    }
    return error;
}

// What the take-back finds at a name the run created or left waiting: a link a user put there
// since is not the run's file, and stays as it is.
static DWORD DeleteIfTheRuns(const FolderDoor& door, const char* path) {
    DWORD error = DeleteIfThere(door, path);
    return error == kLeadsOutside ? ERROR_SUCCESS : error;
}

// Clears path for its backup, or of a file the run created. A file that a program runs (the
// uninstaller that settles its own folder) cannot be deleted but can be renamed: it moves to a
// name of its own ("~DSxxxx.tmp"), deleted at the next start of Windows or by the next start of
// the program.
static DWORD ClearForBackup(const FolderDoor& door, const char* path) {
    DWORD error = DeleteIfThere(door, path);
    if (error == ERROR_SUCCESS || !IsInUseError(error))
        return error;
    return door.MoveAside(path) == ERROR_SUCCESS ? ERROR_SUCCESS : error;
}

// Puts the backup back at path by one rename, so that a file the entry's command needs is whole
// at every instant; a program holding path open has it moved aside first. A backup that a link
// replaced is refused (kLeadsOutside): what it leads to is never moved in.
static DWORD PutBack(const FolderDoor& door, const char* backup, const char* path, DWORD attributes) {
    door.SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
    DWORD error = door.Rename(backup, path, true);
    if (error == kLeadsOutside)
        return error;
    if (error != ERROR_SUCCESS) {
        error = ClearForBackup(door, path);
        if (error != ERROR_SUCCESS)
            return error;
        error = door.Rename(backup, path, false);
        if (error != ERROR_SUCCESS)
            return error;
    }
    // Where the backup was a second name of the file at path, a rename between the two names may
    // leave both: the backup's name goes, or moves aside where that file runs (the uninstaller).
    ClearForBackup(door, backup);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        door.SetAttributes(path, attributes);
    return ERROR_SUCCESS;
}

DWORD RunJournal::KeepAside(const char* path) {
    Target* target = Find(Relative(path));
    if (!target)
        return ERROR_ALREADY_EXISTS;  // never changed without the journal
    // Not there before the run, or its earlier file kept already: the file is the run's own.
    if (target->backup.IsEmpty() || target->kept)
        return DeleteIfThere(m_door, path);
    CString backup = m_folder + target->backup;
    if (!FitsMaxPath(backup))
        return ERROR_FILENAME_EXCED_RANGE;
    // Opened for writing without sharing: a program that holds the file refuses, and the one
    // handle that tells so also moves it.
    DWORD error = m_door.Rename(path, backup, false, GENERIC_WRITE, 0);
    if (error != ERROR_SUCCESS)
        return error;
    target->kept = true;
    PassKillPoint();
    return ERROR_SUCCESS;
}

DWORD RunJournal::PutBackKept(const char* path) {
    Target* target = Find(Relative(path));
    if (!target || !target->kept)
        return ERROR_SUCCESS;
    DWORD error = PutBack(m_door, m_folder + target->backup, path, target->attributes);
    if (error == ERROR_SUCCESS)
        target->kept = false;
    return error;
}

// Gives path's file a second name, backup, for as long as the run may need it back: a link to the
// same file where the volume has them, else a copy on the disk.
static DWORD KeepSecondName(const FolderDoor& door, const char* path, const char* backup) {
    DWORD error = door.AddName(path, backup);
    if (error == ERROR_SUCCESS || error == kLeadsOutside)
        return error;
    error = door.CopyNew(path, backup);
    if (error == ERROR_SUCCESS)
        error = door.Flush(backup);
    if (error != ERROR_SUCCESS)
        door.Remove(backup);
    return error;
}

DWORD RunJournal::ReplaceWhole(const char* written, const char* path) {
    Target* target = Find(Relative(path));
    if (!target || !Find(Relative(written)))
        return ERROR_ALREADY_EXISTS;  // never changed without the journal
    if (!FitsMaxPath(path) || !FitsMaxPath(written))
        return ERROR_FILENAME_EXCED_RANGE;
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !target->backup.IsEmpty() && !target->kept) {
        CString backup = m_folder + target->backup;
        if (!FitsMaxPath(backup))
            return ERROR_FILENAME_EXCED_RANGE;
        DWORD error = KeepSecondName(m_door, path, backup);
        if (error != ERROR_SUCCESS)
            return error;
        target->kept = true;
        PassKillPoint();
    }
    // A read-only file refuses the rename over it; the journal gives the attributes back to a
    // file that is put back.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        m_door.SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
    DWORD error = m_door.Rename(written, path, true);
    if (error != ERROR_SUCCESS)
        return error;
    target->flushed = true;  // written was flushed before it came here
    PassKillPoint();
    return ERROR_SUCCESS;
}

// Settles the renames "<target>.~new" to target of the system's list for the restart: taking the
// run back leaves the ones the earlier runs left (the first `waiting` of each target) and drops
// the run's own; finishing it drops those the run superseded.
void RunJournal::SettleWaitingRenames(bool complete) {
    RenameSchedule schedule;
    int* seen = new int[m_nTargets ? m_nTargets : 1];
    memset(seen, 0, sizeof(int) * (m_nTargets ? m_nTargets : 1));
    for (int i = 0; i < schedule.Count(); ++i) {
        const ScheduledRename& rename = schedule.At(i);
        const char* to = ScheduledPlainPath(rename.target);
        if (!*to || !SameFileName(PendingReplacementPath(to), ScheduledPlainPath(rename.source)))
            continue;
        Target* target = Find(Relative(to));
        if (!target)
            continue;
        int& count = seen[target - m_pTargets];
        bool keep;
        if (!complete) {
            keep = count < target->waiting;
        } else {
            bool cancelled = false;
            for (POSITION pos = m_cancel.GetHeadPosition(); pos && !cancelled;)
                cancelled = SameFileName(m_cancel.GetNext(pos), target->name);
            keep = !cancelled;
        }
        ++count;
        if (!keep)
            schedule.Drop(i);
    }
    schedule.Save();
    delete[] seen;
}

void RunJournal::RollBack(CList<FileFailure>& notRestored) {
    SettleWaitingRenames(false);
    for (int i = m_nTargets - 1; i >= 0; --i) {
        const Target& target = m_pTargets[i];
        CString path = m_folder + target.name;
        // A name whose folder a link leads out of the install folder holds nothing of the run's.
        if (target.duplicate || m_door.LeadsOutside(path))
            continue;
        DWORD error = ERROR_SUCCESS;
        if (target.backup.IsEmpty()) {
            error = ClearForBackup(m_door, path);
            if (error == kLeadsOutside)
                error = ERROR_SUCCESS;  // a link put in the place of what the run created
        } else {
            CString backup = m_folder + target.backup;
            if (::GetFileAttributesA(backup) != INVALID_FILE_ATTRIBUTES)
                error = PutBack(m_door, backup, path, target.attributes);
        }
        // A replacement the run left waiting for the restart, where none waited before.
        CString waiting = PendingReplacementPath(target.name);
        if (error == ERROR_SUCCESS && !IsWaitingReplacement(target.name) && !Find(waiting))
            error = DeleteIfTheRuns(m_door, m_folder + waiting);
        if (error != ERROR_SUCCESS)
            notRestored.AddTail(FileFailure{target.name, error});
        PassKillPoint();
    }
    if (!m_pEntry->IsEmpty()) {
        DWORD error = m_pEntry->Restore();
        if (error != ERROR_SUCCESS)
            notRestored.AddTail(FileFailure{"HKLM\\" + m_pEntry->Path(), error});
    }
    CloseFile();
    if (!notRestored.IsEmpty())
        return;  // the journal stays: the next start finishes the rest
    DWORD error = DeleteIfThere(m_door, m_path);
    if (error != ERROR_SUCCESS) {
        notRestored.AddTail(FileFailure{PathFileName(m_path), error});
        return;
    }
    m_store.TakeBackRun();
    // Innermost first: a folder goes only once it is empty, so nothing that was there before goes.
    int count = m_folders.GetCount(), index = 0;
    const CString** folders = new const CString*[count ? count : 1];
    for (POSITION pos = m_folders.GetHeadPosition(); pos;)
        folders[index++] = &m_folders.GetNext(pos);
    while (index > 0)
        m_door.RemoveFolder(*folders[--index]);
    delete[] folders;
    CString made = m_folder.Left(m_folder.GetLength() - 1);
    for (int level = 0; level < m_madeLevels && FindLastChar(made, '\\') != kNotFound; ++level) {
        m_door.RemoveFolder(made);
        made = made.Left(FindLastChar(made, '\\'));
    }
}

DWORD RunJournal::Finish() {
    m_leftForRestart = 0;
    SettleWaitingRenames(true);
    for (POSITION pos = m_cancel.GetHeadPosition(); pos;)
        DeleteIfTheRuns(m_door, m_folder + PendingReplacementPath(m_cancel.GetNext(pos)));
    DWORD error = ScheduleRenames();
    for (int i = 0; i < m_nTargets; ++i) {
        const Target& target = m_pTargets[i];
        CString backup = m_folder + target.backup;
        if (target.duplicate || target.backup.IsEmpty())
            continue;
        // A backup that some program still reads goes at the next start of Windows; one that a
        // link replaced is not the run's.
        DWORD removal = DeleteIfThere(m_door, backup);
        if (removal != ERROR_SUCCESS && removal != kLeadsOutside)
            m_door.ScheduleDeletion(backup);
    }
    PassKillPoint();
    return error;
}

void RunJournal::Discard() {
    CloseFile();
    m_door.Remove(m_path);
    m_store.TakeBackRun();
}

void RunJournal::End() {
    CloseFile();
    m_door.Remove(m_path);
    m_store.EndRun();
    PassKillPoint();
}

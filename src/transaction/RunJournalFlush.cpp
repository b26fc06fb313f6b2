// What a run placed, flushed to the disk before its commit mark.
#include "../util/folder/PendingReplacement.h"
#include "../util/folder/VolumeFlush.h"
#include "RunJournal.h"

// Opens path through the door for a flush, which needs a writer; a read-only file refuses one,
// so it loses that attribute for the flush (restore gets its attributes back).
static HANDLE OpenForFlush(const FolderDoor& door, const char* path, DWORD& restore) {
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    restore = INVALID_FILE_ATTRIBUTES;
    DWORD error;
    HANDLE file = door.Open(path, GENERIC_WRITE, shareAll, error);
    if (file != INVALID_HANDLE_VALUE || error != ERROR_ACCESS_DENIED)
        return file;
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) || door.SetAttributes(path, FILE_ATTRIBUTE_NORMAL) != ERROR_SUCCESS)
        return file;
    restore = attributes;
    return door.Open(path, GENERIC_WRITE, shareAll, error);
}

// Flushes the file at path. A name that does not open holds nothing the run placed: the new copy
// of a file replaced whole once it took its place, an entry the package lacks, a name Windows
// refuses or too long to make; only a flush that the disk refuses fails.
static DWORD FlushIfThere(const FolderDoor& door, const char* path) {
    DWORD restore;
    HANDLE file = OpenForFlush(door, path, restore);
    DWORD error = ERROR_SUCCESS;
    if (file != INVALID_HANDLE_VALUE) {
        if (!::FlushFileBuffers(file))
            error = ::GetLastError();
        ::CloseHandle(file);
    }
    if (restore != INVALID_FILE_ATTRIBUTES)
        door.SetAttributes(path, restore);
    return error;
}

DWORD RunJournal::FlushPlaced(const CList<CString>& waitingRenames) const {
    // One flush of the volume covers every file; an administrator's run on Windows may make it.
    if (FlushVolumeOf(m_folder))
        return ERROR_SUCCESS;
    // Else each file once, after the copy: a flush waits for the disk, and the copy loop must not.
    for (int i = 0; i < m_nTargets; ++i) {
        const Target& target = m_pTargets[i];
        // A target there before the run and not kept aside holds its earlier file still.
        if (target.duplicate || target.flushed || (!target.backup.IsEmpty() && !target.kept))
            continue;
        DWORD error = FlushIfThere(m_door, m_folder + target.name);
        if (error != ERROR_SUCCESS)
            return error;
    }
    for (POSITION pos = waitingRenames.GetHeadPosition(); pos;) {
        DWORD error = FlushIfThere(m_door, PendingReplacementPath(waitingRenames.GetNext(pos)));
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ERROR_SUCCESS;
}

// What a run placed, flushed to the disk before its commit mark.
#include "../util/folder/PendingReplacement.h"
#include "../util/folder/VolumeFlush.h"
#include "RunJournal.h"

// Nothing the run placed lies there: no file, or a name the copy refused as well (too long, one
// Windows refuses, a folder or a link out of the folder at it).
static bool IsNotThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_FILENAME_EXCED_RANGE ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME || error == ERROR_DIRECTORY ||
           error == kLeadsOutside;
}

// Flushes the file at path through the door; a read-only file refuses the writer a flush needs,
// so it loses that attribute for the flush. A name with nothing there (the new copy of a file
// replaced whole, an entry the package lacks) has nothing to flush.
static DWORD FlushIfThere(const FolderDoor& door, const char* path) {
    DWORD error = door.Flush(path);
    if (error == ERROR_ACCESS_DENIED) {
        DWORD attributes = ::GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY) && door.SetAttributes(path, FILE_ATTRIBUTE_NORMAL) == ERROR_SUCCESS) {
            error = door.Flush(path);
            door.SetAttributes(path, attributes);
        }
    }
    return IsNotThere(error) ? ERROR_SUCCESS : error;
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

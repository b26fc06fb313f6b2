#include "PendingReplacement.h"
#include <string.h>
#include "Registry.h"
#include "SafePath.h"

// Only files of this name are ever taken back from the system's list: other programs'
// scheduled renames are theirs.
static const char kPendingSuffix[] = ".~new";
static const char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

bool IsInUseError(DWORD error) {
    // A running program is refused with access denied on some systems, with a sharing
    // violation on others; a locked range with a lock violation.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

CString PendingReplacementPath(const char* target) { return CString(target) + kPendingSuffix; }

DWORD ScheduleReplacement(const char* source, const char* target) {
    CString waiting = PendingReplacementPath(target);
    if (!FitsMaxPath(waiting) || !FitsMaxPath(source))
        return ERROR_FILENAME_EXCED_RANGE;
    // A replacement left waiting by an earlier run is replaced as any other file.
    ::SetFileAttributesA(waiting, FILE_ATTRIBUTE_NORMAL);
    if (!::CopyFileA(source, waiting, FALSE))
        return ::GetLastError();
    if (::MoveFileExA(waiting, target, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
        return ERROR_SUCCESS;
    DWORD error = ::GetLastError();  // scheduling needs the right to write the system's list
    ::DeleteFileA(waiting);
    return error;
}

void CancelReplacement(const char* target) {
    CString waiting = PendingReplacementPath(target);
    if (FitsMaxPath(waiting))
        ::DeleteFileA(waiting);
}

CString PendingReplacements::Placed(const char* target) const {
    for (POSITION pos = m_targets.GetHeadPosition(); pos;)
        if (m_targets.GetNext(pos).CompareNoCase(target) == 0)
            return PendingReplacementPath(target);
    return target;
}

// A name of the list in its system form ("\??\C:\..."), with "!" before a target that may be
// replaced; the plain path.
static const char* PlainPath(const char* name) {
    if (name[0] == '!')
        ++name;
    if (name[0] == '\\' && name[1] == '?' && name[2] == '?' && name[3] == '\\')
        name += 4;
    return name;
}

static bool StartsWithNoCase(const char* text, const char* prefix) {
    size_t length = strlen(prefix);
    return strlen(text) >= length && ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text,
                                                      static_cast<int>(length), prefix, static_cast<int>(length)) ==
                                         CSTR_EQUAL;
}

void CancelReplacementsIn(const char* folder) {
    ScopedRegKey key;
    if (!folder[0] || !OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_READ, key))
        return;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, "PendingFileRenameOperations", NULL, &type, NULL, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || size == 0)
        return;
    CString list;
    char* bytes = list.GetBuffer(static_cast<int>(size) + 2);
    if (::RegQueryValueExA(key, "PendingFileRenameOperations", NULL, NULL, reinterpret_cast<BYTE*>(bytes), &size) !=
        ERROR_SUCCESS)
        size = 0;
    bytes[size] = bytes[size + 1] = '\0';
    // Pairs of names, each ended by a NUL: the source, then the target (empty: a deletion).
    const char* end = bytes + size;
    for (const char* source = bytes; source < end && *source;) {
        const char* target = source + strlen(source) + 1;
        if (target >= end)
            break;
        CString waiting = PlainPath(source);
        // Only this program's own waiting files: exactly <target>.~new, the target in folder.
        if (*target && StartsWithNoCase(PlainPath(target), folder) &&
            PendingReplacementPath(PlainPath(target)).CompareNoCase(waiting) == 0 && FitsMaxPath(waiting))
            ::DeleteFileA(waiting);
        source = target + strlen(target) + 1;
    }
    list.ReleaseBuffer(0);
}

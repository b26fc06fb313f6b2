#include "RenameSchedule.h"
#include <string.h>
#include "Registry.h"

static const char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
static const char kRenamesValue[] = "PendingFileRenameOperations";

const char* ScheduledPlainPath(const char* name) {
    if (name[0] == '!')
        ++name;
    if (name[0] == '\\' && name[1] == '?' && name[2] == '?' && name[3] == '\\')
        name += 4;
    return name;
}

void ReadRenameSchedule(CList<ScheduledRename>& renames) {
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_READ, key))
        return;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key, kRenamesValue, NULL, &type, NULL, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ ||
        size == 0)
        return;
    CString list;
    char* bytes = list.GetBuffer(static_cast<int>(size) + 2);
    if (::RegQueryValueExA(key, kRenamesValue, NULL, NULL, reinterpret_cast<BYTE*>(bytes), &size) != ERROR_SUCCESS)
        size = 0;
    bytes[size] = bytes[size + 1] = '\0';
    // Pairs of names, each ended by a NUL: the source, then the target.
    const char* end = bytes + size;
    for (const char* source = bytes; source < end && *source;) {
        const char* target = source + strlen(source) + 1;
        if (target >= end)
            break;
        renames.AddTail(ScheduledRename{source, target});
        source = target + strlen(target) + 1;
    }
    list.ReleaseBuffer(0);
}

void WriteRenameSchedule(const CList<ScheduledRename>& renames) {
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_ALL_ACCESS, key))
        return;
    if (renames.IsEmpty()) {
        ::RegDeleteValueA(key, kRenamesValue);
        return;
    }
    CString bytes;
    for (POSITION pos = renames.GetHeadPosition(); pos;) {
        const ScheduledRename& rename = renames.GetNext(pos);
        bytes += rename.source;
        bytes += '\0';
        bytes += rename.target;
        bytes += '\0';
    }
    bytes += '\0';
    const char* data = bytes;
    ::RegSetValueExA(key, kRenamesValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data),
                     static_cast<DWORD>(bytes.GetLength()));
}

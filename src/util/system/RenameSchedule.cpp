#include "RenameSchedule.h"
#include "Registry.h"
#include "../text/SystemPath.h"

static const char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
static const wchar_t kRenamesValue[] = L"PendingFileRenameOperations";

const char* ScheduledPlainPath(const char* name) {
    if (name[0] == '!')
        ++name;
    if (name[0] == '\\' && name[1] == '?' && name[2] == '?' && name[3] == '\\')
        name += 4;
    return name;
}

DWORD RenameScheduleAccess() {
    HKEY key = NULL;
    LONG result = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
    if (result == ERROR_SUCCESS)
        ::RegCloseKey(key);
    return static_cast<DWORD>(result);
}

RenameSchedule::RenameSchedule() : m_pWide(nullptr), m_pPairs(nullptr), m_nCount(0) {
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_READ, key))
        return;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, kRenamesValue, NULL, &type, NULL, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ ||
        size == 0)
        return;
    DWORD chars = size / sizeof(wchar_t);
    m_pWide = new wchar_t[chars + 2];
    if (::RegQueryValueExW(key, kRenamesValue, NULL, NULL, reinterpret_cast<BYTE*>(m_pWide), &size) != ERROR_SUCCESS)
        size = 0;
    chars = size / sizeof(wchar_t);
    m_pWide[chars] = m_pWide[chars + 1] = L'\0';
    // Pairs of names, each ended by a NUL: the source, then the target.
    const wchar_t* end = m_pWide + chars;
    int pairs = 0;
    for (const wchar_t* source = m_pWide; source < end && *source;) {
        const wchar_t* target = source + lstrlenW(source) + 1;
        if (target >= end)
            break;
        ++pairs;
        source = target + lstrlenW(target) + 1;
    }
    m_pPairs = new Pair[pairs > 0 ? pairs : 1];
    for (const wchar_t* source = m_pWide; m_nCount < pairs;) {
        Pair& pair = m_pPairs[m_nCount++];
        pair.source = source;
        pair.target = source + lstrlenW(source) + 1;
        pair.dropped = false;
        ExactAnsiText(pair.source, pair.spelled.source);
        ExactAnsiText(pair.target, pair.spelled.target);
        source = pair.target + lstrlenW(pair.target) + 1;
    }
}

void FlushRenameSchedule() {
    ScopedRegKey key;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_READ, key))
        ::RegFlushKey(key);
}

RenameSchedule::~RenameSchedule() {
    delete[] m_pPairs;
    delete[] m_pWide;
}

void RenameSchedule::Save() const {
    int kept = 0;
    size_t chars = 1;
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pPairs[i].dropped)
            continue;
        ++kept;
        chars += lstrlenW(m_pPairs[i].source) + lstrlenW(m_pPairs[i].target) + 2;
    }
    if (kept == m_nCount)
        return;
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kSessionManagerKey, KEY_ALL_ACCESS, key))
        return;
    if (kept == 0) {
        ::RegDeleteValueW(key, kRenamesValue);
        return;
    }
    wchar_t* list = new wchar_t[chars];
    wchar_t* out = list;
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pPairs[i].dropped)
            continue;
        int sourceLength = lstrlenW(m_pPairs[i].source) + 1, targetLength = lstrlenW(m_pPairs[i].target) + 1;
        ::CopyMemory(out, m_pPairs[i].source, sourceLength * sizeof(wchar_t));
        out += sourceLength;
        ::CopyMemory(out, m_pPairs[i].target, targetLength * sizeof(wchar_t));
        out += targetLength;
    }
    *out = L'\0';
    ::RegSetValueExW(key, kRenamesValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list),
                     static_cast<DWORD>(chars * sizeof(wchar_t)));
    delete[] list;
}

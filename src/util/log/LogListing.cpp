#include "LogListing.h"
#include <stdlib.h>
#include <wchar.h>
#include "../system/Scoped.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads date and number from the part of a name after the prefix; false for other names
// (another product's whose title starts like this one's, or a file of someone else's).
bool ParseRest(const wchar_t* rest, LogEntry& log) {
    static const wchar_t kPattern[] = L"0000-00-00 #";
    for (int i = 0; kPattern[i]; ++i) {
        if (kPattern[i] == L'0' ? !IsDigit(rest[i]) : rest[i] != kPattern[i])
            return false;
    }
    ::CopyMemory(log.date, rest, 10 * sizeof(wchar_t));
    log.date[10] = L'\0';
    const wchar_t* digits = rest + 12;
    unsigned number = 0;
    int count = 0;
    for (; IsDigit(digits[count]) && count < 9; ++count)
        number = number * 10 + (digits[count] - L'0');
    if (count == 0 || ::lstrcmpiW(digits + count, L".log") != 0)
        return false;
    log.number = number;
    return true;
}

int CompareNewestFirst(const void* left, const void* right) {
    const LogEntry& a = *static_cast<const LogEntry*>(left);
    const LogEntry& b = *static_cast<const LogEntry*>(right);
    int times = ::CompareFileTime(&b.written, &a.written);
    if (times != 0)
        return times;
    int dates = ::lstrcmpW(b.date, a.date);
    if (dates != 0)
        return dates;
    return b.number < a.number ? -1 : (b.number > a.number ? 1 : 0);
}

}  // namespace

void AppendLogPrefix(WideText& text, const char* product) {
    WideText wide(product);
    const int kMaxLength = 64;
    wchar_t name[kMaxLength + 1];
    int length = 0;
    for (const wchar_t* c = wide.Get(); *c && length < kMaxLength; ++c)
        name[length++] = (*c < 0x20 || ::wcschr(L"<>:\"/\\|?*", *c)) ? L'_' : *c;
    name[length] = L'\0';
    text.Append(L"Setup ");
    text.Append(length ? name : L"_");
    text.Append(L" ");
}

LogListing::LogListing(const wchar_t* folder, const wchar_t* prefix, const wchar_t* pattern)
    : m_entries(new LogEntry[kLogListingLimit]), m_count(0) {
    WideText search;
    search.Append(folder);
    search.Append(prefix);
    search.Append(pattern);
    WIN32_FIND_DATAW found;
    ScopedFindHandle listing(::FindFirstFileW(search.Get(), &found));
    if (!listing.IsValid())
        return;
    int prefixLength = ::lstrlenW(prefix);
    int read = 0;
    do {
        // The system matches short names too: the long name is checked again.
        if (::lstrlenW(found.cFileName) <= prefixLength ||
            ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, found.cFileName, prefixLength, prefix, prefixLength) !=
                CSTR_EQUAL)
            continue;
        LogEntry& log = m_entries[m_count];
        if (!ParseRest(found.cFileName + prefixLength, log))
            continue;
        ::lstrcpynW(log.name, found.cFileName, MAX_PATH);
        log.written = found.ftLastWriteTime;
        ++m_count;
    } while (++read < kLogListingLimit && ::FindNextFileW(listing, &found));
}

void LogListing::SortNewestFirst() { qsort(m_entries, m_count, sizeof(LogEntry), CompareNewestFirst); }

unsigned LogListing::NextNumber(const wchar_t* date) const {
    unsigned next = 1;
    for (int i = 0; i < m_count; ++i) {
        if (::lstrcmpW(m_entries[i].date, date) == 0 && m_entries[i].number >= next)
            next = m_entries[i].number + 1;
    }
    return next;
}

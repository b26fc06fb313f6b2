#pragma once
// The names of a product's run logs, "<prefix><yyyy-mm-dd> #<n>.log" with the prefix
// "Setup <product> ", and a bounded listing of them in the temporary folder. Any user may create
// names there, and the run holds the machine-wide lock while it lists: a listing reads at most
// kLogListingLimit of the product's names, whatever the folder holds, and sorts them in n log n.
#include <windows.h>
#include "WideText.h"

const int kLogListingLimit = 256;

// The name's prefix for product: characters no file name may hold become "_", and a long title
// is cut so that the name stays well within MAX_PATH.
void AppendLogPrefix(WideText& text, const char* product);

struct LogEntry {
    wchar_t name[MAX_PATH];
    wchar_t date[11];
    unsigned number;
    FILETIME written;  // the last write, as the listing tells it
};

class LogListing {
public:
    // Lists the product's log names in folder (ending with a backslash) that match
    // "<prefix><pattern>"; pattern is "*.log" for every log, or a date's "<date> #*.log".
    LogListing(const wchar_t* folder, const wchar_t* prefix, const wchar_t* pattern);
    ~LogListing() { delete[] m_entries; }
    LogListing(const LogListing&) = delete;
    LogListing& operator=(const LogListing&) = delete;

    int Count() const { return m_count; }
    const LogEntry& operator[](int i) const { return m_entries[i]; }
    // The newest first, by the last-write times; between equal times, by date and number.
    void SortNewestFirst();
    // The number after the highest that date's logs in the listing have; 1 when none.
    unsigned NextNumber(const wchar_t* date) const;

private:
    LogEntry* m_entries;
    int m_count;
};

#pragma once
// The uninstall entry as an earlier install left it, saved before this install writes its own,
// so that a run that fails, or the next start after a run that was ended, puts the earlier one
// back whole (or none, where there was none). Names and values are read and written wide, as
// raw bytes: nothing passes through the code page.
#include <windows.h>
#include "../context/SetupContext.h"

class SavedUninstallEntry {
public:
    // Saves context's entry as it is now.
    explicit SavedUninstallEntry(const SetupContext& context);
    // An empty save, to be filled from a journal's lines (ReadJournalLine).
    SavedUninstallEntry();
    ~SavedUninstallEntry();
    SavedUninstallEntry(const SavedUninstallEntry&) = delete;
    SavedUninstallEntry& operator=(const SavedUninstallEntry&) = delete;

    // The save as lines of a journal, each ending with "\r\n": "Entry=" the key below
    // HKEY_LOCAL_MACHINE, "EntryExisted=0|1", then "EntryValue=" name:type:data for each value,
    // the name's UTF-16 and the data as hexadecimal bytes.
    CString JournalLines() const;
    // Takes one such line; false when it is none of them, it cannot be read, or it is not of
    // the shape this program writes (each line once, whole hexadecimal bytes, a value's data
    // as its type holds it).
    bool ReadJournalLine(const char* line);
    // True when the entry read from a journal is one this program could have saved for its
    // install in folder: the key is entryKey, and every value is one that the program writes
    // into its entry, its uninstall command naming a program in folder. A journal is in a
    // folder that others may write to; an entry that lets it name another key or command
    // would let them choose what an administrator's next uninstall runs.
    bool IsOwnEntry(const char* entryKey, const char* folder) const;
    bool IsEmpty() const { return m_path.IsEmpty(); }
    // The entry's key below HKEY_LOCAL_MACHINE.
    const CString& Path() const { return m_path; }

    // Gives the entry the values it had when it was saved, and only those; ERROR_SUCCESS or the
    // error of the first step that failed.
    DWORD Restore() const;

private:
    explicit SavedUninstallEntry(const CString& path);
    bool HasSameValues(const SavedUninstallEntry& other) const;
    struct Value {
        wchar_t* name;
        DWORD type;
        BYTE* data;
        DWORD size;
    };
    void Add(const wchar_t* name, DWORD type, const BYTE* data, DWORD size);
    CString m_path;  // below HKEY_LOCAL_MACHINE
    bool m_existed;
    bool m_existedRead;  // a journal's line said whether it existed
    CList<Value> m_values;
};

// The entry's key below HKEY_LOCAL_MACHINE.
CString UninstallEntryKey(const SetupContext& context);
// The entry's key as a report names it: HKLM\...\Uninstall\AppTitle.
CString UninstallEntryName(const SetupContext& context);

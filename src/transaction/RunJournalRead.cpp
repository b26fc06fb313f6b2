// Reading a journal that a start of the program finds in its folder. The folder may be one that
// users without administrator rights can write to, so what lies there under the journal's name
// is untrusted input: it is acted on only when every line is one this program could have
// written for this folder.
#include <stdlib.h>
#include <string.h>
#include "../util/text/FileNameCompare.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"
#include "../util/text/WidePath.h"
#include "../util/system/Digest.h"
#include "RunJournal.h"
#include "RunJournalFormat.h"

static bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// A count of renames: decimal digits, in range; text moves past them.
static bool ReadCount(const char*& text, int& count) {
    const char* start = text;
    count = 0;
    while (*text >= '0' && *text <= '9' && text - start < 4)
        count = count * 10 + (*text++ - '0');
    return text > start && count <= kMaxWaiting;
}

// Attributes a file had: hexadecimal, at most eight digits, never a folder's or a device's.
static bool ReadAttributes(const char*& text, DWORD& attributes) {
    const char* start = text;
    attributes = 0;
    for (; text - start < 8; ++text) {
        int digit = *text >= '0' && *text <= '9' ? *text - '0'
                    : *text >= 'A' && *text <= 'F' ? *text - 'A' + 10
                                                   : -1;
        if (digit < 0)
            break;
        attributes = attributes * 16 + static_cast<DWORD>(digit);
    }
    return text > start && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// The backup name the run gives name: "<name>.~old", or with a number from 1 to 99.
static bool IsBackupOf(const char* backup, const char* name) {
    size_t length = strlen(name), suffix = strlen(kBackupSuffix);
    if (strncmp(backup, name, length) != 0 || strncmp(backup + length, kBackupSuffix, suffix) != 0)
        return false;
    const char* number = backup + length + suffix;
    if (!*number)
        return true;
    int n = 0;
    return ReadCount(number, n) && !*number && n >= 1 && n <= 99 && backup[length + suffix] != '0';
}

// One line of the plan (before "End="); false when it is not one the program writes.
bool RunJournal::ReadPlanLine(char* line) {
    if (StartsWith(line, kMadeKey)) {
        // Never more than the folders above the install folder, and never the drive's root.
        const char* text = line + strlen(kMadeKey);
        int levels = 0, above = 0;
        for (const char* p = m_folder; *p; p = NextChar(p))
            above += *p == '\\';
        if (m_madeLevels >= 0 || !ReadCount(text, levels) || *text || levels >= above)
            return false;
        m_madeLevels = levels;
        return true;
    }
    if (StartsWith(line, kAfterKey)) {
        const char* word = line + strlen(kAfterKey);
        size_t length = strlen(word);
        if (!m_after.IsEmpty() || length == 0 || length > static_cast<size_t>(kMaxAfterLength))
            return false;
        for (const char* p = word; *p; ++p)
            if (!((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')))
                return false;
        m_after = word;
        return true;
    }
    if (StartsWith(line, kFolderKey)) {
        const char* folder = line + strlen(kFolderKey);
        // A folder the run made lies below its folder, never the folder itself or one above.
        if (!StartsWithFileName(folder, m_folder) || !IsOrdinaryRelativePath(folder + m_folder.GetLength()))
            return false;
        m_folders.AddTail(folder);
        return true;
    }
    if (StartsWith(line, kCreateKey)) {
        const char* text = line + strlen(kCreateKey);
        int waiting = 0;
        if (!ReadCount(text, waiting) || *text != ',' || !IsOrdinaryRelativePath(text + 1))
            return false;
        AddTarget(text + 1, "", INVALID_FILE_ATTRIBUTES);
        m_pTargets[m_nTargets - 1].waiting = waiting;
        return true;
    }
    if (StartsWith(line, kReplaceKey)) {
        const char* text = line + strlen(kReplaceKey);
        DWORD attributes = 0;
        int waiting = 0;
        if (!ReadAttributes(text, attributes) || *text++ != ',' || !ReadCount(text, waiting) || *text++ != ',')
            return false;
        char* arrow = strchr(const_cast<char*>(text), '>');
        if (!arrow)
            return false;
        *arrow = '\0';
        const char* name = arrow + 1;
        if (!IsOrdinaryRelativePath(name) || !IsBackupOf(text, name))
            return false;
        AddTarget(name, text, attributes);
        m_pTargets[m_nTargets - 1].waiting = waiting;
        return true;
    }
    return m_entry.ReadJournalLine(line);
}

// One whole line; false when it is not one the program writes.
bool RunJournal::ReadLine(char* line) {
    if (line[0] == ';')
        return true;  // the comment for a person who finds the file
    if (strcmp(line, kEndLine) == 0) {
        if (m_whole)
            return false;
        m_whole = true;
        return true;
    }
    if (!m_whole)
        return ReadPlanLine(line);
    // After the plan only what a complete run lists: the superseded replacements and the renames
    // it leaves for the restart.
    if (StartsWith(line, kCancelKey) && IsOrdinaryRelativePath(line + strlen(kCancelKey))) {
        m_cancel.AddTail(line + strlen(kCancelKey));
        return true;
    }
    if (StartsWith(line, kRenameKey) && IsOrdinaryRelativePath(line + strlen(kRenameKey))) {
        m_renames.AddTail(line + strlen(kRenameKey));
        return true;
    }
    return false;
}

// True when the file opened is the one at the journal's name in folder itself, not one that a
// link there leads to (Wine shows a link to a file as the file). Where the system cannot tell
// where a handle leads (Windows XP), the attributes checked before must do.
static bool LiesInItsFolder(HANDLE file, const char* folder) {
    WidePath fileFinal, folderPath, folderFinal;
    if (!FinalPathOf(file, fileFinal))
        return true;
    if (!folderPath.SetFull(folder))
        return false;
    ScopedHandle opened(::CreateFileW(folderPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL));
    if (!opened.IsValid() || !FinalPathOf(opened, folderFinal))
        return false;
    if (folderFinal.Length() > 0 && static_cast<const wchar_t*>(folderFinal)[folderFinal.Length() - 1] == L'\\')
        folderFinal.Truncate(folderFinal.Length() - 1);
    return folderFinal.Append(kJournalNameW) && fileFinal.SameAs(folderFinal);
}

// The journal's bytes, read through a handle of the file itself: never through a link, never a
// folder, never a second name of another file, never more than a plan can be.
static JournalReading ReadJournalBytes(const char* folder, const char* path, char*& text, DWORD& size) {
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kNoJournal : kJournalNotOurs;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return kJournalNotOurs;
    ScopedHandle file(::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, NULL));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.IsValid() || !::GetFileInformationByHandle(file, &info))
        return kJournalNotOurs;
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nNumberOfLinks != 1 || info.nFileSizeHigh != 0 || info.nFileSizeLow > kMaxJournalBytes ||
        !LiesInItsFolder(file, folder))
        return kJournalNotOurs;
    size = info.nFileSizeLow;
    text = static_cast<char*>(malloc(size + 1));
    if (!text)
        return kJournalNotOurs;
    DWORD done = 0;
    if (size && (!::ReadFile(file, text, size, &done, NULL) || done != size)) {
        free(text);
        text = nullptr;
        return kJournalNotOurs;
    }
    text[size] = '\0';
    return kJournalRead;
}

// The digests of the plan (after the state line, up to and with "End=") and of what follows it.
static bool DigestParts(const char* text, DWORD size, CString& plan, CString& tail) {
    size_t runningLength = strlen(kRunning);
    if (size < runningLength)
        return false;
    static const char kPlanEnd[] = "\r\nEnd=\r\n";
    const char* end = strstr(text + runningLength - 2, kPlanEnd);
    if (!end)
        return false;
    end += strlen(kPlanEnd);
    const char* start = text + runningLength;
    return DigestOf(start, static_cast<DWORD>(end - start), plan) &&
           DigestOf(end, static_cast<DWORD>(text + size - end), tail);
}

// A write cut by a power cut can leave the file longer than its data: zeros where the last
// bytes were to go. Zeros after the last whole line (and after what a cut line holds before
// them) end the file there; a zero anywhere else is no journal of the program's.
static DWORD WithoutTornEnd(char* text, DWORD size) {
    DWORD end = size;
    while (end > 0 && text[end - 1] == '\0')
        --end;
    if (end == size)
        return size;
    DWORD lineEnd = end;
    while (lineEnd >= 2 && !(text[lineEnd - 2] == '\r' && text[lineEnd - 1] == '\n'))
        --lineEnd;
    if (lineEnd < 2)
        lineEnd = 0;
    // What lies between the last whole line and the zeros is a cut line: it goes with them.
    text[lineEnd] = '\0';
    return lineEnd;
}

JournalReading RunJournal::Read() {
    char* text = nullptr;
    DWORD size = 0;
    JournalReading reading = ReadJournalBytes(m_folder, m_path, text, size);
    if (reading != kJournalRead)
        return reading;
    size_t runningLength = strlen(kRunning);
    size = WithoutTornEnd(text, size);
    bool ours = memchr(text, '\0', size) == nullptr;
    CString planDigest, tailDigest;
    bool digested = ours && DigestParts(text, size, planDigest, tailDigest);
    char* line = text;
    if (ours && size < runningLength) {
        // Ended while its first line was written: nothing was changed yet.
        ours = strncmp(kRunning, text, size) == 0;
        line = text + size;
    } else if (ours) {
        m_complete = strncmp(text, kCompleteLine, runningLength) == 0;
        ours = m_complete || strncmp(text, kRunning, runningLength) == 0;
        line = text + runningLength;
    }
    while (ours && *line) {
        char* end = strstr(line, "\r\n");
        if (!end)
            break;  // a line the disk did not take whole: the write that ended there changed nothing
        *end = '\0';
        ours = ReadLine(line);
        line = end + 2;
    }
    free(text);
    // What the store says of a run in this folder decides; the file's own state does not.
    StoredRun run;
    bool stored = m_store.FindFor(m_folder) && m_store.ReadRun(m_folder, run);
    if (ours && m_whole) {
        ours = digested && stored && run.planDigest == planDigest && (!run.committed || run.tailDigest == tailDigest) &&
               m_madeLevels >= 0 && m_entry.IsOwnEntry(m_entryKey, m_folder);
        m_complete = run.committed;
        if (!m_complete) {
            // Lines after the plan are written only at the commit: before it they are no one's.
            m_cancel.RemoveAll();
            m_renames.RemoveAll();
        }
    } else if (ours) {
        // Cut while the plan was written, before anything changed; a plan the store knows as
        // written whole was cut by someone else.
        ours = !m_complete && !(stored && run.written);
    }
    if (!ours)
        return kJournalNotOurs;
    Index();
    return kJournalRead;
}

#include "RunJournal.h"
#include "RunJournalFormat.h"
#include <stdlib.h>
#include <string.h>
#include "../util/text/FileNameCompare.h"
#include "../util/system/KillPoint.h"
#include "../util/folder/PendingReplacement.h"
#include "../util/system/RenameSchedule.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"
#include "FolderListing.h"
#include "../util/system/Digest.h"

CString RunJournalPath(const char* folder) { return CString(folder) + kJournalName; }

CString WrittenBesidePath(const char* target) { return CString(target) + kWrittenSuffix; }

static int CompareTargets(const void* a, const void* b) {
    return CompareFileNames((*static_cast<RunJournal::Target* const*>(a))->name,
                            (*static_cast<RunJournal::Target* const*>(b))->name);
}

RunJournal::RunJournal(const char* folder, const char* entryKey)
    : m_folder(folder), m_path(RunJournalPath(folder)), m_entryKey(entryKey), m_pTargets(nullptr), m_nTargets(0),
      m_nCapacity(0), m_pIndex(nullptr), m_nIndexed(0), m_madeLevels(-1), m_file(INVALID_HANDLE_VALUE), m_pEntry(&m_entry), m_complete(false),
      m_whole(false), m_leftForRestart(0), m_door(folder) {}

RunJournal::~RunJournal() {
    CloseFile();
    delete[] m_pTargets;
    delete[] m_pIndex;
}

CString RunJournal::Relative(const char* path) const {
    int length = m_folder.GetLength();
    if (strlen(path) <= static_cast<size_t>(length) || !StartsWithFileName(path, m_folder))
        return CString();
    return CString(path + length);
}

void RunJournal::AddTarget(const char* name, const char* backup, DWORD attributes) {
    if (m_nTargets == m_nCapacity) {
        int capacity = m_nCapacity ? m_nCapacity * 2 : 16;
        Target* grown = new Target[capacity];
        for (int i = 0; i < m_nTargets; ++i)
            grown[i] = m_pTargets[i];
        delete[] m_pTargets;
        m_pTargets = grown;
        m_nCapacity = capacity;
        delete[] m_pIndex;
        m_pIndex = nullptr;
    }
    Target& target = m_pTargets[m_nTargets++];
    target.name = name;
    target.backup = backup;
    target.attributes = attributes;
    target.waiting = 0;
    target.kept = false;
    target.duplicate = false;
    target.flushed = false;
}

// Sorts the plan by name; of a name given twice the first stands, the others are duplicates.
static int CompareTargetsInOrder(const void* a, const void* b) {
    int order = CompareTargets(a, b);
    if (order)
        return order;
    const RunJournal::Target* first = *static_cast<RunJournal::Target* const*>(a);
    const RunJournal::Target* second = *static_cast<RunJournal::Target* const*>(b);
    return first < second ? -1 : first > second ? 1 : 0;
}

void RunJournal::Index() {
    delete[] m_pIndex;
    m_pIndex = new Target*[m_nTargets ? m_nTargets : 1];
    for (int i = 0; i < m_nTargets; ++i)
        m_pIndex[i] = &m_pTargets[i];
    qsort(m_pIndex, m_nTargets, sizeof(Target*), CompareTargetsInOrder);
    m_nIndexed = 0;
    for (int i = 0; i < m_nTargets; ++i) {
        if (m_nIndexed && SameFileName(m_pIndex[m_nIndexed - 1]->name, m_pIndex[i]->name))
            m_pIndex[i]->duplicate = true;
        else
            m_pIndex[m_nIndexed++] = m_pIndex[i];
    }
}

RunJournal::Target* RunJournal::Find(const char* relative) const {
    if (!m_pIndex || !m_nIndexed)
        return nullptr;
    Target key;
    key.name = relative;
    Target* pKey = &key;
    Target** found = static_cast<Target**>(bsearch(&pKey, m_pIndex, m_nIndexed, sizeof(Target*), CompareTargets));
    return found ? *found : nullptr;
}

bool RunJournal::FoundBefore(const char* path) const {
    const Target* target = Find(Relative(path));
    return target && !target->backup.IsEmpty() && !target->kept;
}

DWORD RunJournal::Begin(const CList<CString>& targets, const CList<CString>& createdFolders,
                        const SavedUninstallEntry& entry, const OutsideNames& names, const char* after) {
    // The install folder and the folders above it that the run made are counted, the rest named.
    m_madeLevels = 0;
    for (POSITION pos = createdFolders.GetHeadPosition(); pos;) {
        const CString& folder = createdFolders.GetNext(pos);
        int length = folder.GetLength();
        if (length < m_folder.GetLength() && m_folder[length] == '\\' &&
            SameFileName(m_folder.Left(length), folder))
            ++m_madeLevels;
        else
            m_folders.AddTail(folder);
    }
    FolderListing listing(m_folder);
    listing.List(CString());
    // Each folder a target lies in, outermost first; one that is missing the run will create.
    for (POSITION pos = targets.GetHeadPosition(); pos;) {
        CString relative = Relative(targets.GetNext(pos));
        for (int at = FindFirstChar(relative, '\\'); at != kNotFound;) {
            CString sub = relative.Left(at + 1);
            if (!listing.List(sub)) {
                CString folder = m_folder + relative.Left(at);
                bool known = false;
                for (POSITION f = m_folders.GetHeadPosition(); f && !known;)
                    known = SameFileName(m_folders.GetNext(f), folder);
                if (!known)
                    m_folders.AddTail(folder);
            }
            int next = FindFirstChar(relative.Mid(at + 1), '\\');
            at = next == kNotFound ? kNotFound : at + 1 + next;
        }
    }
    // A backup's name: "<target>.~old", or with a number where a file of that name lies already
    // (left by an older build, or the user's): that one stays as it is.
    auto backupName = [&](const CString& name) {
        CString backup = name + kBackupSuffix;
        for (int n = 1; n < 100 && listing.Attributes(backup) != INVALID_FILE_ATTRIBUTES; ++n)
            backup.Format("%s%s%d", static_cast<const char*>(name), kBackupSuffix, n);
        return backup;
    };
    for (POSITION pos = targets.GetHeadPosition(); pos;) {
        CString relative = Relative(targets.GetNext(pos));
        // A name the journal could not hold is no file the run may place: its copy is refused.
        if (!IsOrdinaryRelativePath(relative))
            continue;
        DWORD attributes = listing.Attributes(relative);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;  // no file goes there: the copy fails, the folder is never touched
        if (attributes == INVALID_FILE_ATTRIBUTES)
            AddTarget(relative, "", attributes);
        else
            AddTarget(relative, backupName(relative), attributes);
        // A replacement that an earlier run left waiting is kept like any other file.
        CString waiting = PendingReplacementPath(relative);
        DWORD waitingAttributes = listing.Attributes(waiting);
        if (waitingAttributes != INVALID_FILE_ATTRIBUTES && !(waitingAttributes & FILE_ATTRIBUTE_DIRECTORY))
            AddTarget(waiting, backupName(waiting), waitingAttributes);
    }
    Index();
    // The renames to the targets that earlier runs left for the restart, counted.
    RenameSchedule schedule;
    for (int i = 0; i < schedule.Count(); ++i) {
        const ScheduledRename& rename = schedule.At(i);
        const char* to = ScheduledPlainPath(rename.target);
        if (*to && SameFileName(PendingReplacementPath(to), ScheduledPlainPath(rename.source)))
            if (Target* target = Find(Relative(to)))
                ++target->waiting;
    }

    CString made;
    made.Format("%s%d\r\n", kMadeKey, m_madeLevels);
    m_after = after;
    CString text = CString(kRunning) + kComment + entry.JournalLines() + made;
    if (!m_after.IsEmpty())
        text += kAfterKey + m_after + "\r\n";
    for (POSITION pos = m_folders.GetHeadPosition(); pos;)
        text += kFolderKey + m_folders.GetNext(pos) + "\r\n";
    for (int i = 0; i < m_nTargets; ++i) {
        const Target& target = m_pTargets[i];
        if (target.duplicate)
            continue;
        CString line;
        if (target.backup.IsEmpty())
            line.Format("%s%d,%s\r\n", kCreateKey, target.waiting, static_cast<const char*>(target.name));
        else
            line.Format("%s%lX,%d,%s>%s\r\n", kReplaceKey, static_cast<unsigned long>(target.attributes),
                        target.waiting, static_cast<const char*>(target.backup),
                        static_cast<const char*>(target.name));
        text += line;
    }
    text += CString(kEndLine) + "\r\n";
    m_pEntry = &entry;
    // A new file, never one that lies there (a link another user placed after the recovery
    // looked), held without sharing writes or deletion until the run ends.
    if (!FitsMaxPath(m_path))
        return ERROR_FILENAME_EXCED_RANGE;
    // The store knows the plan before the file exists: a journal it does not know is not acted on.
    CString planDigest;
    const char* plan = static_cast<const char*>(text) + strlen(kRunning);
    if (!DigestOf(plan, static_cast<DWORD>(strlen(plan)), planDigest))
        return ERROR_INVALID_FUNCTION;
    DWORD error = m_store.BeginRun(m_folder, names, planDigest);
    if (error != ERROR_SUCCESS)
        return error;
    m_file = m_door.CreateNew(m_path, FILE_SHARE_READ, FILE_FLAG_WRITE_THROUGH, error);
    if (m_file == INVALID_HANDLE_VALUE) {
        m_store.TakeBackRun();
        return error;
    }
    error = WriteAt(0, text, static_cast<DWORD>(text.GetLength()));
    if (error == ERROR_SUCCESS)
        error = m_store.MarkWritten();
    if (error != ERROR_SUCCESS) {
        CloseFile();
        m_door.Remove(m_path);
        m_store.TakeBackRun();
        return error;
    }
    m_whole = true;
    PassKillPoint();
    return ERROR_SUCCESS;
}

// Writes bytes at offset, or at the end, through the journal's own handle, and waits until they
// are on the disk.
DWORD RunJournal::WriteAt(DWORD offset, const char* bytes, DWORD length) {
    DWORD moved = offset == kAtEnd ? ::SetFilePointer(m_file, 0, NULL, FILE_END)
                                   : ::SetFilePointer(m_file, static_cast<LONG>(offset), NULL, FILE_BEGIN);
    if (moved == INVALID_SET_FILE_POINTER)
        return ::GetLastError();
    DWORD done = 0;
    if (length && !::WriteFile(m_file, bytes, length, &done, NULL))
        return ::GetLastError();
    if (done != length)
        return ERROR_DISK_FULL;  // a full disk may take part of the text without an error
    return ::FlushFileBuffers(m_file) ? ERROR_SUCCESS : ::GetLastError();
}

void RunJournal::CloseFile() {
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

// Appends a line of key and path relative to the folder for each of paths, and the name to names.
void RunJournal::AddLines(const char* key, const CList<CString>& paths, CList<CString>& names, CString& text) const {
    for (POSITION pos = paths.GetHeadPosition(); pos;) {
        CString relative = Relative(paths.GetNext(pos));
        if (relative.IsEmpty())
            continue;
        names.AddTail(relative);
        text += key + relative + "\r\n";
    }
}

DWORD RunJournal::Complete(const CList<CString>& supersededWaiting, const CList<CString>& waitingRenames) {
    // The mark makes the run's files the installed version and lets the backups go: a power cut
    // after it must find their data on the disk, not the empty files a lost write-back leaves.
    DWORD flushed = FlushPlaced(waitingRenames);
    if (flushed != ERROR_SUCCESS)
        return flushed;
    PassKillPoint();
    CString text;
    AddLines(kCancelKey, supersededWaiting, m_cancel, text);
    AddLines(kRenameKey, waitingRenames, m_renames, text);
    // What a complete run must still do is on the disk before the one write that marks it so.
    DWORD error = WriteAt(kAtEnd, text, static_cast<DWORD>(text.GetLength()));
    if (error == ERROR_SUCCESS)
        error = WriteAt(kStateOffset, kComplete, sizeof(kComplete) - 1);
    // The store's word makes it complete: the file's state line alone could be anyone's.
    CString tailDigest;
    if (error == ERROR_SUCCESS && !DigestOf(text, static_cast<DWORD>(text.GetLength()), tailDigest))
        error = ERROR_INVALID_FUNCTION;
    if (error == ERROR_SUCCESS)
        error = m_store.MarkCommitted(tailDigest);
    if (error == ERROR_SUCCESS) {
        m_complete = true;
        PassKillPoint();
    }
    return error;
}

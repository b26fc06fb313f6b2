/*
 * Snapshots the registry value that lists the file operations Windows carries out at its next
 * start, and compares the value's present state with that snapshot. The constructor takes the
 * snapshot, so the object must exist before the program under test runs; each query rereads the
 * value, and the destructor writes the snapshot back. Two of the queries split the raw bytes into
 * names, pair them as source and target, and cancel out what was already registered.
 * RestartWindows has Wine carry out the pending operations.
 */
#include "uninstall/PendingRenames.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace testing_support;

static const char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
static const char kPendingRenames[] = "PendingFileRenameOperations";

static int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

PendingRenames::PendingRenames() : m_saved(ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames)) {}

PendingRenames::~PendingRenames() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    // A value that did not exist before is deleted rather than written back empty. The saved type
    // and bytes go back unchanged, embedded NULs included.
    if (m_saved.exists)
        RegSetValueExA(key, kPendingRenames, 0, m_saved.type, reinterpret_cast<const BYTE*>(m_saved.bytes.data()),
                       static_cast<DWORD>(m_saved.bytes.size()));
    else
        RegDeleteValueA(key, kPendingRenames);
    RegCloseKey(key);
}

int PendingRenames::AddedDeletions(const std::string& path) const {
    // A deletion is the path in the system's form followed by an empty new name.
    std::string entry = "\\??\\" + path + std::string(2, '\0');
    std::string now = ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames).bytes;
    // The entry's two NULs end the path and stand for the empty new name, so neither a longer path
    // nor a rename of the same file matches. Two registrations now against one saved give 1; the
    // result is negative if saved ones have gone.
    return Occurrences(now, entry) - Occurrences(m_saved.bytes, entry);
}

// The names of a value, each ended by a NUL, in pairs.
static std::vector<std::string> Names(const std::string& bytes) {
    std::vector<std::string> names;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            end = bytes.size();
        names.push_back(bytes.substr(at, end - at));
        // Empty names are kept, since they mark deletions. The bytes "a\0\0\0" give "a", "" and
        // "", where the last comes from the list's own terminator and finds no partner in the
        // loops over pairs.
        at = end + 1;
    }
    return names;
}

// A name in its system form ("!\??\C:\..."; "!": the target may be replaced) as a plain path.
static std::string PlainPath(std::string name) {
    if (!name.empty() && name[0] == '!')
        name = name.substr(1);
    return name.compare(0, 4, "\\??\\") == 0 ? name.substr(4) : name;
}

static bool IsIn(const std::string& path, const std::string& folder) {
    // The folder needs its trailing backslash, or "C:\App" would also take in "C:\Apple\x". The
    // folder itself is not in it.
    return path.size() > folder.size() && lstrcmpiA(path.substr(0, folder.size()).c_str(), folder.c_str()) == 0;
}

// The deletions of a value: an empty second name deletes.
static std::vector<std::string> Deletions(const std::string& bytes) {
    std::vector<std::string> names = Names(bytes);
    std::vector<std::string> deleted;
    for (size_t i = 0; i + 1 < names.size(); i += 2)
        if (!names[i].empty() && names[i + 1].empty())
            deleted.push_back(names[i].compare(0, 4, "\\??\\") == 0 ? names[i].substr(4) : names[i]);
    return deleted;
}

std::vector<std::string> PendingRenames::AddedDeletionsIn(const std::string& folder) const {
    std::vector<std::string> before = Deletions(m_saved.bytes);
    std::vector<std::string> added;
    for (const std::string& path : Deletions(ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames).bytes)) {
        // Only direct children count: a further backslash after the folder part means a subfolder.
        bool inFolder = IsIn(path, folder) && path.find('\\', folder.size()) == std::string::npos;
        std::vector<std::string>::iterator old = std::find(before.begin(), before.end(), path);
        // Each saved entry cancels one equal present entry, so a path saved once and now listed
        // twice is reported once.
        if (old != before.end())
            before.erase(old);
        else if (inFolder)
            added.push_back(path);
    }
    return added;
}

// The renames of a value, as "source>target" plain paths.
static std::vector<std::string> Renames(const std::string& bytes) {
    std::vector<std::string> names = Names(bytes), renames;
    for (size_t i = 0; i + 1 < names.size(); i += 2)
        if (!names[i].empty() && !names[i + 1].empty())
            renames.push_back(PlainPath(names[i]) + ">" + PlainPath(names[i + 1]));
    return renames;
}

std::vector<std::string> PendingRenames::AddedRenamesInto(const std::string& folder) const {
    std::vector<std::string> before = Renames(m_saved.bytes);
    std::vector<std::string> added;
    for (const std::string& rename : Renames(ReadRegValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames).bytes)) {
        std::vector<std::string>::iterator old = std::find(before.begin(), before.end(), rename);
        if (old != before.end())
            before.erase(old);
        else if (IsIn(rename.substr(rename.find('>') + 1), folder))
            added.push_back(rename);
    }
    return added;
}

void RestartWindows() {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    char commandLine[] = "wineboot.exe -r";
    // A failed start returns from this function only; the calling test runs on.
    ASSERT_TRUE(CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(process.hProcess, 120000));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

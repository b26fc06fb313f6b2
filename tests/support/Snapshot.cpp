#include "support/Snapshot.h"
#include <gtest/gtest.h>
#include "support/TestSupport.h"
#include <string.h>

namespace snapshot {

static bool EndsWithNoCase(const std::string& text, const char* end) {
    size_t length = strlen(end);
    return text.size() >= length && lstrcmpiA(text.c_str() + text.size() - length, end) == 0;
}

// Perflib takes half a minute to read; HKCR shows the machine's classes again; Wine keeps
// its own state under Software\Wine while programs run.
static bool Skipped(const std::string& label) {
    return EndsWithNoCase(label, "\\Perflib") || lstrcmpiA(label.c_str(), "HKLM\\Software\\Classes") == 0 ||
           EndsWithNoCase(label, "\\Software\\Wine");
}

// Every run of the program leaves its log in the temporary folder: no change of what it installs.
static bool IsRunLog(const std::string& folder, const std::string& name) {
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(MAX_PATH + 1, temp);
    return length > 0 && length <= MAX_PATH && lstrcmpiA(folder.c_str(), temp) == 0 &&
           name.compare(0, 6, "Setup ") == 0 && EndsWithNoCase(name, ".log");
}

void AddFolder(const std::string& folder, const std::string& ownFolder, Entries& entries,
               const std::vector<std::string>& skip) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> subfolders;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entries[path + "\\"] = "folder";
            subfolders.push_back(path + "\\");
        } else if (!IsRunLog(folder, name)) {
            entries[path] = std::to_string(data.nFileSizeLow);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    for (const auto& subfolder : subfolders) {
        bool testsArea = lstrcmpiA(folder.c_str(), "C:\\tests\\") == 0;
        bool skipped = false;
        for (const auto& other : skip)
            skipped = skipped || lstrcmpiA(subfolder.c_str(), other.c_str()) == 0;
        if (!skipped && (!testsArea || lstrcmpiA(subfolder.c_str(), ownFolder.c_str()) == 0))
            AddFolder(subfolder, ownFolder, entries, skip);
    }
}

// Saving a branch needs the backup privilege, which the test process has but not enabled.
static bool BackupPrivilegeEnabled() {
    static int enabled = -1;
    if (enabled < 0) {
        enabled = 0;
        HANDLE token;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) {
            TOKEN_PRIVILEGES privileges = {};
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            if (LookupPrivilegeValueA(NULL, "SeBackupPrivilege", &privileges.Privileges[0].Luid) &&
                AdjustTokenPrivileges(token, FALSE, &privileges, 0, NULL, NULL) && GetLastError() == ERROR_SUCCESS)
                enabled = 1;
            CloseHandle(token);
        }
    }
    return enabled == 1;
}

// The open key's branch as the registry server writes it to a file, or "" when it cannot.
static std::string SavedBranch(HKEY key) {
    char folder[MAX_PATH], file[MAX_PATH];
    if (!BackupPrivilegeEnabled() || !GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "snp", 0, file))
        return "";
    DeleteFileA(file);  // the save makes the file itself
    std::string text;
    if (RegSaveKeyA(key, file, NULL) == ERROR_SUCCESS)
        text = testing_support::ReadFileBytes(file);
    DeleteFileA(file);
    return text;
}

// One name of the saved text, from just after its opening character up to the unescaped end
// character: the server writes "\\", "\"", "\]", C escapes, octal and "\x" with up to four
// hex digits.
static std::wstring SavedName(const std::string& text, size_t& at, char end) {
    std::wstring name;
    while (at < text.size() && text[at] != end) {
        char c = text[at++];
        if (c != '\\' || at >= text.size()) {
            name += static_cast<wchar_t>(static_cast<unsigned char>(c));
            continue;
        }
        c = text[at++];
        const char* escapes = "a\007b\010t\011n\012v\013f\014r\015e\033";
        const char* escape = strchr(escapes, c);
        if (c == 'x' || (c >= '0' && c <= '7')) {
            int base = c == 'x' ? 16 : 8, digits = c == 'x' ? 4 : 3, code = c == 'x' ? 0 : c - '0';
            for (int i = c == 'x' ? 0 : 1; i < digits && at < text.size(); ++i) {
                char d = text[at];
                int value = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10
                                                           : d >= 'A' && d <= 'F' ? d - 'A' + 10 : 99;
                if (value >= base)
                    break;
                code = code * base + value;
                ++at;
            }
            name += static_cast<wchar_t>(code);
        } else if (c && escape && (escape - escapes) % 2 == 0) {
            name += static_cast<wchar_t>(escape[1]);
        } else {
            name += static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
    }
    ++at;
    return name;
}

// A name as the ANSI registry calls give it.
static std::string AnsiName(const std::wstring& name) {
    int size = WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), NULL, 0, NULL, NULL);
    std::string ansi(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), &ansi[0], size, NULL, NULL);
    return ansi;
}

// One saved copy of the branch instead of calls for every key and value: a full snapshot
// takes a tenth of a second instead of three and a half. A key that does not exist adds
// nothing.
void AddBranch(HKEY root, const char* path, const std::string& label, Entries& entries, int depth) {
    HKEY branch;
    if (Skipped(label) || RegOpenKeyExA(root, *path ? path : NULL, 0, KEY_READ, &branch) != ERROR_SUCCESS)
        return;
    std::string text = SavedBranch(branch);
    RegCloseKey(branch);
    if (text.empty()) {
        ADD_FAILURE() << "the registry could not save " << label << " for a snapshot";
        return;
    }
    entries[label + "\\"] = "";
    std::string key;         // the current key's label, "" while its values are not read
    std::string lastDeeper;  // the saved names of the last key cut at depth
    size_t at = 0;
    while (at < text.size()) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        // A value's data goes on over lines that end in a backslash.
        while (lineEnd > at && text[lineEnd - 1] == '\\' && lineEnd < text.size()) {
            size_t next = text.find('\n', lineEnd + 1);
            lineEnd = next == std::string::npos ? text.size() : next;
        }
        char first = text[at];
        if (first == '[') {
            // Of a key deeper than depth only its first depth names count, and its values
            // do not: the keys below one such name come one after another and are passed
            // over at the cost of a scan.
            size_t end = ++at;
            int level = 1;
            bool deeper = depth < 1 && text[end] != ']';
            while (end < lineEnd && text[end] != ']' && !deeper) {
                bool separator = text[end] == '\\' && end + 1 < lineEnd && text[end + 1] == '\\';
                deeper = separator && ++level > depth;
                if (!deeper)
                    end += text[end] == '\\' ? 2 : 1;
            }
            std::string names = text.substr(at, end - at);
            key.clear();
            if (deeper && names == lastDeeper) {
                at = lineEnd + 1;
                continue;
            }
            lastDeeper = deeper ? names : "";
            // The path below the branch, its names split before they become ANSI text, whose
            // double-byte characters may hold a backslash byte. "[]" is the branch itself.
            size_t from = 0;
            std::wstring path = SavedName(names, from, ']');
            key = label;
            for (size_t start = 0; !key.empty() && !path.empty() && start <= path.size();) {
                size_t slash = path.find(L'\\', start);
                if (slash == std::wstring::npos)
                    slash = path.size();
                key += "\\" + AnsiName(path.substr(start, slash - start));
                start = slash + 1;
                if (Skipped(key))
                    key.clear();
                else
                    entries[key + "\\"] = "";
            }
            if (deeper)
                key.clear();
        } else if (!key.empty() && (first == '"' || first == '@')) {
            ++at;
            std::string name = first == '@' ? "" : AnsiName(SavedName(text, at, '"'));
            if (at < lineEnd && text[at] == '=')
                entries[key + "\\|" + name] = text.substr(at + 1, lineEnd - at - 1);
        }
        at = lineEnd + 1;
    }
}

Entries Take(const std::string& ownFolder) {
    Entries entries;
    AddBranch(HKEY_LOCAL_MACHINE, "Software", "HKLM\\Software", entries);
    AddBranch(HKEY_CURRENT_USER, "Software", "HKCU\\Software", entries);
    AddBranch(HKEY_CLASSES_ROOT, "", "HKCR", entries);
    AddBranch(HKEY_USERS, "", "HKU", entries);
    AddFolder("C:\\", ownFolder, entries);
    return entries;
}

Difference Compare(const Entries& before, const Entries& after) {
    Difference difference;
    for (const auto& entry : after) {
        auto old = before.find(entry.first);
        if (old == before.end())
            difference.added.push_back(entry.first);
        else if (old->second != entry.second)
            difference.changed.push_back(entry.first);
    }
    for (const auto& entry : before)
        if (!after.count(entry.first))
            difference.removed.push_back(entry.first);
    return difference;
}

std::string Describe(const Difference& difference) {
    std::string text;
    for (const auto& path : difference.added)
        text += "  added:   " + path + "\n";
    for (const auto& path : difference.removed)
        text += "  removed: " + path + "\n";
    for (const auto& path : difference.changed)
        text += "  changed: " + path + "\n";
    return text;
}

}  // namespace snapshot

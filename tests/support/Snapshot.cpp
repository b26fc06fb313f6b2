#include "support/Snapshot.h"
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

void AddKey(HKEY root, const std::string& path, const std::string& label, Entries& entries, int depth) {
    if (Skipped(label))
        return;
    HKEY key;
    if (RegOpenKeyExA(root, path.empty() ? NULL : path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    entries[label + "\\"] = "";
    DWORD maxName = 0, maxValueName = 0, maxData = 0;
    RegQueryInfoKeyA(key, NULL, NULL, NULL, NULL, &maxName, NULL, NULL, &maxValueName, &maxData, NULL, NULL);
    std::string name(maxValueName + 2, '\0');
    std::string data(maxData + 2, '\0');
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        LONG result = RegEnumValueA(key, index, &name[0], &nameSize, NULL, &type, reinterpret_cast<BYTE*>(&data[0]),
                                    &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            entries[label + "\\|" + name.substr(0, nameSize)] = std::to_string(type) + ":" + data.substr(0, dataSize);
    }
    std::vector<std::string> subkeys;
    std::string subkey(maxName + 2, '\0');
    for (DWORD index = 0;; ++index) {
        DWORD size = static_cast<DWORD>(subkey.size());
        LONG result = RegEnumKeyExA(key, index, &subkey[0], &size, NULL, NULL, NULL, NULL);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            subkeys.push_back(subkey.substr(0, size));
    }
    RegCloseKey(key);
    if (depth <= 0)
        return;
    for (const auto& child : subkeys)
        AddKey(root, path.empty() ? child : path + "\\" + child, label + "\\" + child, entries, depth - 1);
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
        } else {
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

Entries Take(const std::string& ownFolder) {
    Entries entries;
    AddKey(HKEY_LOCAL_MACHINE, "Software", "HKLM\\Software", entries);
    AddKey(HKEY_CURRENT_USER, "Software", "HKCU\\Software", entries);
    AddKey(HKEY_CLASSES_ROOT, "", "HKCR", entries);
    AddKey(HKEY_USERS, "", "HKU", entries);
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

/*
 * Flattens a folder tree and registry branches into one map from upper-cased path to a short text
 * describing the content, then compares two such maps. AddFiles and AddRegistry each recurse and
 * add to the State they are given, so one snapshot can hold both. A folder or key that cannot be
 * opened adds nothing below it and raises no error. Differences only sees what was put in, so both
 * snapshots need the same roots, skip lists and depth.
 */
#include "robust/Snapshot.h"
#include <algorithm>

namespace snapshot {

static std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    return text;
}

// A plain, case-sensitive prefix test against paths already upper-cased, so skip entries must be
// upper-case; "C:\\WIN" would also skip "C:\\WINDOWS".
static bool Skipped(const std::string& path, const std::vector<std::string>& skip) {
    for (const std::string& prefix : skip)
        if (path.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// Root comes without a trailing backslash, as "C:", because one is added here.
void AddFiles(State& state, const std::string& root, const std::vector<std::string>& skip) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((root + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        std::string path = Upper(root + "\\" + name);
        if (Skipped(path, skip))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A constant, so a folder counts as changed only through its entries, not its own
            // timestamp.
            state[path] = "<dir>";
            AddFiles(state, root + "\\" + name, skip);
        } else {
            // The write time makes a rewrite of the same length show up.
            state[path] = std::to_string(data.nFileSizeLow) + ":" + std::to_string(data.ftLastWriteTime.dwLowDateTime);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

void AddRegistry(State& state, HKEY root, const std::string& rootName, const std::string& path,
                 const std::vector<std::string>& skip, int depth) {
    std::string full = Upper(rootName + "\\" + path);
    if (Skipped(full, skip))
        return;
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    state[full] = "<key>";
    char name[16384];
    static std::vector<BYTE> data(65536);
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof(name), dataSize = static_cast<DWORD>(data.size()), type = 0;
        LONG result = RegEnumValueA(key, i, name, &nameSize, NULL, &type, data.data(), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // The type is part of the text, so the same bytes under another type differ. The default
        // value has an empty name and ends in "\\@".
        if (result == ERROR_SUCCESS)
            state[full + "\\@" + Upper(name)] = std::to_string(type) + ":" +
                                                  std::string(reinterpret_cast<char*>(data.data()), dataSize);
    }
    // Names are collected first so that the key is closed before descending.
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof(name);
        LONG result = RegEnumKeyExA(key, i, name, &nameSize, NULL, NULL, NULL, NULL);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            children.push_back(name);
    }
    RegCloseKey(key);
    // Depth 0 records this key and its values but no subkeys; 1 adds its direct children.
    if (depth == 0)
        return;
    for (const std::string& child : children)
        AddRegistry(state, root, rootName, path.empty() ? child : path + "\\" + child, skip, depth - 1);
}

// Additions and changes come first in path order, then removals: {A:1, B:2} against {B:3, C:4}
// gives "~ B", "+ C", "- A".
std::vector<std::string> Differences(const State& before, const State& after) {
    std::vector<std::string> changes;
    for (const auto& entry : after) {
        auto old = before.find(entry.first);
        if (old == before.end())
            changes.push_back("+ " + entry.first);
        else if (old->second != entry.second)
            changes.push_back("~ " + entry.first);
    }
    for (const auto& entry : before)
        if (!after.count(entry.first))
            changes.push_back("- " + entry.first);
    return changes;
}

}  // namespace snapshot

#pragma once
// A picture of the registry and of drive C:, to tell what a run of the program left behind.
#include <windows.h>
#include <map>
#include <string>
#include <vector>

namespace snapshot {

// Keys end with a backslash ("HKLM\Software\X\"), values are the key, '|' and the name,
// files and folders are their paths (folders with a trailing backslash). The text is the
// value's type and data as the registry writes them to a file, or a file's size.
using Entries = std::map<std::string, std::string>;

// The key root\path as label, with its values and, depth levels deep, the keys below it
// (without the keys Take leaves out). Read from a copy the registry saves in one go, which
// leaves out volatile keys and does not follow symbolic links; the program writes neither.
// A copy that cannot be made fails the test.
void AddBranch(HKEY root, const char* path, const std::string& label, Entries& entries, int depth = 64);
// The files and folders below folder (which ends with a backslash); of C:\tests\ only
// ownFolder, and nothing below the folders in skip.
void AddFolder(const std::string& folder, const std::string& ownFolder, Entries& entries,
               const std::vector<std::string>& skip = {});

// HKLM\Software, HKCU\Software, HKCR and every hive under HKU (without Perflib, the machine's
// classes that HKCR shows and Wine's own Software\Wine), and the
// files of C:\ (of C:\tests\ only ownFolder, which ends with a backslash).
Entries Take(const std::string& ownFolder);

struct Difference {
    std::vector<std::string> added, removed, changed;
    bool Empty() const { return added.empty() && removed.empty() && changed.empty(); }
};
Difference Compare(const Entries& before, const Entries& after);
std::string Describe(const Difference& difference);

}  // namespace snapshot

#pragma once
// What a run changed on the machine: the file tree of drive C: and the registry areas the
// program writes to, as sets of "path" -> "size or value bytes".
#include <windows.h>
#include <map>
#include <string>
#include <vector>

namespace snapshot {

typedef std::map<std::string, std::string> State;

// Files and folders below root (names upper-cased), skipping the folders in skip.
void AddFiles(State& state, const std::string& root, const std::vector<std::string>& skip);
// Keys and values below root\path (names upper-cased), skipping keys whose path starts with one in skip.
void AddRegistry(State& state, HKEY root, const std::string& rootName, const std::string& path,
                 const std::vector<std::string>& skip, int depth = 64);

// Entries added, removed or changed between before and after.
std::vector<std::string> Differences(const State& before, const State& after);

}  // namespace snapshot

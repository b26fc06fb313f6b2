#pragma once
// Links as a user can plant them under Wine: Wine 8 makes a directory link only from a Unix
// symbolic link inside the prefix (its mklink and CreateSymbolicLinkW make nothing), and shows
// it with FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT.
#include <string>
#include <vector>

namespace testing_support {

// Makes link (a Windows path whose folder exists) a Unix symbolic link to target (a Windows
// path), through the host's ln. True when the system then finds something at link.
bool MakeUnixLink(const std::string& link, const std::string& target);
// Removes the Unix link at path (one whose target is gone too), not what it leads to; a real
// folder is left.
void RemoveUnixLink(const std::string& path);
// Renames from to to on the host, as a user's own process would, whatever handles Wine holds
// on it. True when to is then there.
bool RenameOnHost(const std::string& from, const std::string& to);
// Marks a folder immutable on the host (chattr +i; ext4 and the like) or takes the mark away:
// then not even root makes a folder in it, and Wine reports access denied, as Windows does to a
// user without the right to write there.
bool SetImmutableOnHost(const std::string& folder, bool immutable);
// True when path is there as a folder marked as a link.
bool IsFolderLink(const std::string& path);
// Sets the Unix mode of path (a Windows path) on the host, as `chmod MODE` does (Wine reads a
// file's permissions from it). True when chmod ran.
bool SetUnixMode(const std::string& path, const char* mode);
// The Unix mode of path as `stat -c %a` prints it ("755"); "" when it cannot be read.
std::string UnixMode(const std::string& path);
// Every file below folder, relative to it, sorted; links are not followed. For decoys.
std::vector<std::string> FilesBelow(const std::string& folder);

}  // namespace testing_support

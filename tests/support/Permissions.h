#pragma once
// A file's or folder's permissions as a test reads them back: the SDDL text of its DACL, and
// whether it lets everyone or any signed-in user change it.
#include <string>

namespace testing_support {

// "D:..." of path's DACL (with the owner when withOwner); "" when it cannot be read.
std::string DaclSddl(const std::string& path, bool withOwner = false);
// True when an allow entry of path's DACL gives Everyone, Users or Authenticated Users a right
// that writes, deletes or changes permissions, or the DACL is NULL (or unreadable).
bool WritableByAll(const std::string& path);
// Sets path's DACL from SDDL text ("D:(A;OICI;FA;;;WD)"); true when it was set.
bool SetDaclSddl(const std::string& path, const std::string& sddl);

}  // namespace testing_support

#pragma once
// The clean-up of a product's old run logs in the temporary folder, where any user may create
// files and links (the system account's folder lets everyone). The newest logs by their
// last-write times stay. Of the others a file goes only when the handle opened on it, never
// through a link and never on a folder, shows a log this program wrote: a plain file of one
// name, lying in the folder itself, that begins as every log begins. It goes through that
// handle. Anything else is left alone and counts for nothing, so planted names can neither
// take the place of the program's logs nor lead the deletion elsewhere.
#include <windows.h>
#include "LogListing.h"

// The words every log's first line begins with, after its time stamp.
extern const char kLogFirstWords[];

// Removes the program's logs of listing (names in folder, ending with a backslash) beyond the
// newest keep of them.
void RemoveOldLogs(const wchar_t* folder, LogListing& listing, int keep);

#pragma once
// The batch that renames a program to its aside name once its process has let go of the file
// (unless the program got there itself), deletes it, then the program's folder if it is
// empty, then the batch itself.
#include "../framework/AfxString.h"

// The batch's lines; asidePath is a free name in the program's folder, or modulePath itself
// when there is none. The interpreter expands '%' even inside quotes, so every '%' of a path
// is written as "%%".
CString RemovalBatchText(const char* modulePath, const char* asidePath, const char* batchPath);
// Writes the batch for modulePath to batchPath, replacing an older one; false when it cannot.
bool WriteRemovalBatch(const char* modulePath, const char* asidePath, const char* batchPath);
// Starts the batch hidden at idle priority from the root of the current drive, and raises
// this process so that it ends before the batch gets going; false when it did not start.
bool RunRemovalBatch(const char* batchPath);

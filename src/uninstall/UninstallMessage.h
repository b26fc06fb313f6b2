#pragma once
#include "../framework/AfxString.h"

extern const char kDefaultUninstallMessage[];

// The final message as shown: every backslash of the settings text is a line break.
// The second byte of a double-byte character is never taken for one.
CString UninstallMessageText(const char* setting);

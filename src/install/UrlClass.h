#pragma once
#include <windows.h>
#include "../framework/AfxString.h"

// The icon and the open command of the main program, as every URL class names them.
struct UrlCommands {
    CString icon;
    CString open;
};

// A URL protocol key described as "URL:MailTo Protocol", with its icon and open command.
// Nothing is written when the key cannot be created.
void WriteUrlClass(HKEY parent, const char* keyName, const UrlCommands& commands);

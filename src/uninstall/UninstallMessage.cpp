#include "UninstallMessage.h"
#include "../util/text/Text.h"

const char kDefaultUninstallMessage[] = "This program is completely uninstalled.";

CString UninstallMessageText(const char* setting) {
    CString text;
    for (const char* p = setting; *p;) {
        const char* next = NextChar(p);
        if (*p == '\\')
            text += '\n';
        else
            text += CString(p, static_cast<int>(next - p));
        p = next;
    }
    return text;
}

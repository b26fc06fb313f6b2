#include "UrlClass.h"
#include "../util/system/Registry.h"

void WriteUrlClass(HKEY parent, const char* keyName, const UrlCommands& commands) {
    ScopedRegKey key;
    if (!CreateRegKey(parent, keyName, key))
        return;
    static const BYTE kEditFlags[4] = {0x02, 0x00, 0x00, 0x00};
    SetRegString(key, "", "URL:MailTo Protocol");
    SetRegString(key, "URL Protocol", "");
    ::RegSetValueExA(key, "EditFlags", 0, REG_BINARY, kEditFlags, sizeof(kEditFlags));
    ScopedRegKey icon, command;
    if (CreateRegKey(key, "DefaultIcon", icon))
        SetRegString(icon, "", commands.icon);
    icon.Close();
    if (CreateRegKey(key, "shell\\open\\command", command))
        SetRegString(command, "", commands.open);
}

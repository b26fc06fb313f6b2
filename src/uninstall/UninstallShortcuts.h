#pragma once
// The uninstall's shortcuts, in the user's own folders outside the install folder.
#include "../context/SetupContext.h"

// The old and the current Send To shortcut, when the settings allow Send To.
void RemoveSendToShortcuts(const SetupContext& context);
// The Send To shortcut named after product alone (an earlier version's).
void RemoveSendToShortcutOf(const char* product);
// The Start-menu group folders, per user and for all users; a link in them is never entered.
void RemoveStartMenuGroups(const SetupContext& context);
// The desktop shortcuts, per user and for all users, telling the shell of each.
void RemoveDesktopShortcuts(const SetupContext& context);

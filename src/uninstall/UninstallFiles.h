#pragma once
// The file steps of the uninstall: installed files, the settings file and the shortcuts.
#include "../context/SetupContext.h"
#include "../util/folder/FolderDoor.h"

// One file of the application, target relative to folder, with the help viewers' companions;
// a target outside folder, or reached through a link that leads out of it, is passed over.
void RemoveInstalledTarget(const FolderDoor& folder, const char* target);
// The target part of every [Files] entry in folder (ExeFolder), with the help viewers' companions.
void RemoveInstalledFiles(const SetupContext& context, const FolderDoor& folder);
// The settings file or the install record beside the running program, in folder.
void RemoveSettingsFile(const FolderDoor& folder, const char* settingsPath);
// The old and the current Send To shortcut, when the settings allow Send To.
void RemoveSendToShortcuts(const SetupContext& context);
// The Start-menu group folders, per user and for all users; a link in them is never entered.
void RemoveStartMenuGroups(const SetupContext& context);
// The desktop shortcuts, per user and for all users, telling the shell of each.
void RemoveDesktopShortcuts(const SetupContext& context);

#pragma once
// The file steps of the uninstall: installed files and the settings file, through the folder's
// door; the shortcuts (UninstallShortcuts.h) lie outside it.
#include "../context/SetupContext.h"
#include "../util/folder/FolderDoor.h"
#include "UninstallShortcuts.h"

// One file of the application, target relative to folder, with the help viewers' companions;
// a target outside folder, or reached through a link that leads out of it, is passed over.
void RemoveInstalledTarget(const FolderDoor& folder, const char* target);
// The target part of every [Files] entry in folder (ExeFolder), with the help viewers' companions.
void RemoveInstalledFiles(const SetupContext& context, const FolderDoor& folder);
// The settings file or the install record beside the running program, in folder.
void RemoveSettingsFile(const FolderDoor& folder, const char* settingsPath);

#pragma once
#include "../framework/AfxWinApp.h"
#include "../util/text/ProfileSection.h"
#include "../context/SetupContext.h"

// The settings file beside the program: its path up to the last '.', then "INF"; for a program
// run under its short name, the file its long name gives.
CString SettingsFilePath(const char* exePath);
// Makes the settings file the application's profile and reads it into context.
void LoadSettings(CWinApp& app, SetupContext& context);
// The same from another file of the settings file's form (the install record).
void LoadSettingsFrom(CWinApp& app, const char* path, SetupContext& context);

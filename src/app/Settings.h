#pragma once
#include "../framework/AfxWinApp.h"
#include "SetupContext.h"

// The settings file beside the program: its path up to the last '.', then "INF".
CString SettingsFilePath(const char* exePath);
// Makes the settings file the application's profile and reads it into context.
void LoadSettings(CWinApp& app, SetupContext& context);

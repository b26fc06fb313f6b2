#pragma once
#include "../framework/AfxWinApp.h"
#include "SetupContext.h"

// The settings file beside the program: its path up to the last '.', then "INF".
CString SettingsFilePath(const char* exePath);
// The list sections and the word their keys are numbered after: File0, File1, ... and Item0, ...
extern const char kFilesSection[];
extern const char kFilesKeyWord[];
extern const char kGroupSection[];
extern const char kGroupKeyWord[];
// The key of a list's entry index: "File0", "Item3". A list ends at its first missing or empty key.
CString ListKey(const char* word, int index);
// Makes the settings file the application's profile and reads it into context.
void LoadSettings(CWinApp& app, SetupContext& context);

#pragma once
#include "../framework/AfxWinApp.h"
#include "../util/text/ProfileSection.h"
#include "../util/text/SettingsFile.h"
#include "../context/SetupContext.h"

// The settings file beside the program: its path up to the last '.', then "INF"; for a program
// run under its short name, the file its long name gives.
CString SettingsFilePath(const char* exePath);
// Makes the settings file the application's profile and reads it into context, in whichever
// encoding its publisher saved it (SettingsFile).
void LoadSettings(CWinApp& app, SetupContext& context);
// The same from the install record, which this program writes in the code page: always ANSI,
// read by the system's profile reader.
void LoadSettingsFrom(CWinApp& app, const char* path, SetupContext& context);

// A value the program reads whose letters a code page cannot spell.
struct UnspelledSetting {
    CString key;          // "Product", "File3"
    wchar_t letters[64];  // each such letter once
};
// Every value the program reads from file (the keys of [Settings], UninstMessage among them,
// and, with an AppTitle, of [Capabilities] and the lists as far as context holds them) that
// codePage cannot spell, in the order they are read.
void FindUnspelledSettings(const SettingsFile& file, const SetupContext& context, UINT codePage,
                           CList<UnspelledSetting>& found);
// The first such value of context's settings file in the system's code page; false when all fit.
bool FindUnspelledSetting(const SetupContext& context, UnspelledSetting& found);

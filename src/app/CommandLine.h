#pragma once
// The argument text that chooses the mode.
//
// argumentText is what the framework found after the program name. Earlier versions stored
// the uninstall command unquoted, such as  C:\Program Files\Pub\App\SETUP.EXE u , which
// Windows still runs as it stands; then the program name seems to end at the first blank.
// A command line that begins with the program's own full path (any letter case) takes what
// follows that path instead.
const char* ModeArgument(const char* commandLine, const char* argumentText, const char* exePath);

// "u" asks before it uninstalls and shows its final message; "us" does neither: no window at all,
// for deployment tools that run it as SYSTEM on no one's desktop.
enum SetupMode { kModeInstall, kModeSilent, kModeUninstall, kModeQuietUninstall };
SetupMode ModeFromArgument(const char* argument);
inline bool IsUninstallMode(SetupMode mode) { return mode == kModeUninstall || mode == kModeQuietUninstall; }
inline bool IsSilentMode(SetupMode mode) { return mode == kModeSilent || mode == kModeQuietUninstall; }

#pragma once
// The journal's name in the folder it settles.
static const char kJournalName[] = "SETUP.JNL";
static const wchar_t kJournalNameW[] = L"SETUP.JNL";

// The journal's lines, as the run writes them and the next start reads them back.

// The state is the first line's value, at a fixed offset, so that it can be rewritten in place.
static const char kRunning[] = "State=Running \r\n";
static const char kCompleteLine[] = "State=Complete\r\n";
static const char kComplete[] = "Complete";
const unsigned long kStateOffset = 6;
static const char kComment[] =
    "; A run of the setup program in this folder that has not ended: its next start takes it back.\r\n";
static const char kMadeKey[] = "Made=";
static const char kFolderKey[] = "Folder=";
static const char kReplaceKey[] = "Replace=";
static const char kCreateKey[] = "Create=";
static const char kEndLine[] = "End=";
static const char kCancelKey[] = "Cancel=";
static const char kRenameKey[] = "Rename=";
static const char kAfterKey[] = "After=";
// The engine's word for what it still does once the run is committed: letters and digits.
const int kMaxAfterLength = 16;
// A backup's name: the target's with this, and a number where that name was taken.
static const char kBackupSuffix[] = ".~old";
// A new copy written beside the file it replaces whole.
static const char kWrittenSuffix[] = ".~tmp";
// No plan of this program comes near it: a larger file is not the program's own.
const unsigned long kMaxJournalBytes = 64UL * 1024 * 1024;
// The most renames of one target that the system's list may hold waiting.
const int kMaxWaiting = 9999;

#pragma once
// Paths that the system hands out, in a spelling this ANSI program can hand back.
//
// The system gives an ANSI program every character its code page cannot spell as '?' (a user
// folder named in another script, an emoji in a folder name), and such a path names nothing.
// So paths are taken in their wide form: one the code page spells is used as it is; otherwise
// its short form, which the system makes of ASCII letters, stands in for it.
#include <windows.h>
#include "../framework/AfxString.h"

// The text exactly in the ANSI code page; false when a character has no spelling there.
bool ExactAnsiText(const wchar_t* wide, CString& text);
// The path as it is when the code page spells it, else its short form. False when neither
// spells it (the path does not exist, or the volume keeps no short names); path then holds
// the spelling with '?' for the characters it lacks, for a message naming it.
bool UsablePath(const wchar_t* wide, CString& path);

// The running program's own full path.
bool OwnProgramPath(CString& path);
// The current directory.
bool CurrentFolderPath(CString& path);
// An environment variable that holds a path, as ProgramFiles; false when it is not set.
bool EnvironmentPath(const wchar_t* name, CString& path);

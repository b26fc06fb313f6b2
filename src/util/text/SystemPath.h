#pragma once
// Paths that the system hands out, in a spelling this ANSI program can hand back.
//
// The system gives an ANSI program every character its code page cannot spell as '?' (a user
// folder named in another script, an emoji in a folder name), and such a path names nothing.
// So paths are taken in their wide form: one the code page spells is used as it is; otherwise
// each name it cannot spell is replaced by its short form, which the system makes of ASCII
// letters, and the other names keep theirs.
#include <windows.h>
#include "../../framework/AfxString.h"

// The text exactly in the ANSI code page; false when a character has no spelling there.
bool ExactAnsiText(const wchar_t* wide, CString& text);
// The path as it is when the code page spells it, else with the short form of each name the
// code page cannot spell. False when a name has no such form (it does not exist, or its volume
// keeps no short names); path then holds the spelling with '?' for the characters it lacks,
// for a message naming it.
bool UsablePath(const wchar_t* wide, CString& path);

// The file that path's long form (the one Explorer shows) names up to its last '.', followed
// by extension, in a spelling this program can use; false when it has none or does not exist.
// A program run under its short name finds its settings file by this.
bool LongNameSibling(const char* path, const wchar_t* extension, CString& sibling);
// The running program's own full path.
bool OwnProgramPath(CString& path);
// The current directory.
bool CurrentFolderPath(CString& path);
// An environment variable that holds a path, as ProgramFiles; false when it is not set.
bool EnvironmentPath(const wchar_t* name, CString& path);

#pragma once
// What an uninstall that could not know the installed files left in the install folder.

// True when folder (ending with a backslash) holds anything beside the program at programPath
// and the copies earlier uninstalls moved aside ("~DS....tmp"): a file, a link, or a folder
// that holds one. Empty folders hold nothing.
bool FolderHoldsMoreThanProgram(const char* folder, const char* programPath);

#pragma once
// The command stored as an application's "UninstallString".
#include "../../framework/AfxString.h"

// "<programPath>" u: quoted, so that Windows, which runs the text without a separate program
// name, cannot take a program planted at the path's first blank for it.
CString UninstallCommandText(const char* programPath);
// "<programPath>" us: the same uninstall with no window at all ("QuietUninstallString").
CString QuietUninstallCommandText(const char* programPath);
// The folder of the program a stored command names, ending with a backslash; empty when the
// text names none. Takes the quoted form and the unquoted one of earlier versions alike.
CString UninstallCommandFolder(const char* command);
// The program a stored command names: the quoted path, or for an unquoted text everything
// before a final " u"; empty when the text names none.
CString UninstallCommandProgram(const char* command);

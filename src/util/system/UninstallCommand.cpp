#include "UninstallCommand.h"
#include <string.h>
#include "../text/Text.h"

CString UninstallCommandText(const char* programPath) { return "\"" + CString(programPath) + "\" u"; }

CString QuietUninstallCommandText(const char* programPath) { return "\"" + CString(programPath) + "\" us"; }

// The text inside the leading quotation marks, up to the closing one or the end.
static CString QuotedPart(const char* command) {
    const char* start = command + 1;
    int close = FindFirstChar(start, '"');
    return close == kNotFound ? CString(start) : CString(start, close);
}

CString UninstallCommandProgram(const char* command) {
    CString program = command[0] == '"' ? QuotedPart(command) : CString(command);
    int length = program.GetLength();
    if (command[0] != '"' && length > 2 && program[length - 2] == ' ' &&
        (program[length - 1] == 'u' || program[length - 1] == 'U'))
        program = program.Left(length - 2);
    return UpToLast(program, '\\').IsEmpty() ? CString() : program;
}

CString UninstallCommandFolder(const char* command) { return UpToLast(UninstallCommandProgram(command), '\\'); }

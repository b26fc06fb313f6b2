#include "CommandLine.h"
#include <windows.h>
#include <string.h>
#include "../util/text/FileNameCompare.h"

const char* ModeArgument(const char* commandLine, const char* argumentText, const char* exePath) {
    size_t pathLength = strlen(exePath);
    if (pathLength == 0 || strlen(commandLine) < pathLength)
        return argumentText;
    if (!StartsWithFileName(commandLine, exePath))
        return argumentText;
    const char* rest = commandLine + pathLength;
    if (*rest && static_cast<unsigned char>(*rest) > ' ')
        return argumentText;  // the path goes on: another program's name
    while (*rest && static_cast<unsigned char>(*rest) <= ' ')
        ++rest;
    return rest;
}

SetupMode ModeFromArgument(const char* argument) {
    if (lstrcmpiA(argument, "u") == 0)
        return kModeUninstall;
    if (lstrcmpiA(argument, "s") == 0)
        return kModeSilent;
    if (lstrcmpiA(argument, "us") == 0)
        return kModeQuietUninstall;
    return kModeInstall;
}

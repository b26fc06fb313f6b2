#pragma once
#include <windows.h>
#include "InstallObserver.h"

// The link writer's state for one install run, which owns it: COM is initialised once per run.
struct LinkSession {
    LinkSession() : ComInitialized(false) {}
    bool ComInitialized;
};

// Writes a shortcut file to targetPath through the shell link object. Initialises COM
// once per run (session.ComInitialized) and tells the observer of each failing stage.
// Returns the result of the save, or the code of the first step that stopped it.
HRESULT CreateShellLink(LinkSession& session, InstallObserver& observer, const char* targetPath, const char* linkPath,
                        const char* description);

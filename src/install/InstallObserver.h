#pragma once
#include <windows.h>

// What the install steps report to whoever runs them: progress and copy failures of programs.
class InstallObserver {
public:
    virtual void SetProgress(int position) = 0;
    // A program file (".exe") could not be copied; sourcePart as written in the settings file.
    virtual void ProgramCopyFailed(const char* sourcePart, DWORD error) = 0;

protected:
    ~InstallObserver() {}
};

#pragma once
#include "../framework/AfxWinApp.h"
#include "../transaction/RunLock.h"

class CSetupApp : public CWinApp {
public:
    CSetupApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Removes the installed application after the user confirmed it.
    void RunUninstall();

private:
    // Takes the machine's run lock, or says that another run goes on (a box, unless silent)
    // and sets the exit code: false then, and the run must end changing nothing.
    // Settles a run that an earlier start left half-done in folder; false, with the exit code
    // and (unless silent) a box, when it could not be settled: the run must stop.
    bool RecoverInterruptedRunIn(const char* folder);
    void RunInstall();
    // Asks, then runs the uninstall when the user agrees.
    void ConfirmAndUninstall();
    // "u" with the settings file gone: what the install record and the entries naming this
    // program say, or a box that there is nothing to uninstall.
    void UninstallWithoutSettings();
    // "u" from another copy than the installed one: runs the installed copy's uninstall (or
    // says that it is missing) and reports true; false when this copy is the one to uninstall.
    bool UninstallThroughInstalledCopy();

    // Held from before anything is changed to the process's end, past ExitInstance and its
    // self-removal.
    RunLock m_runLock;
    // A start that settled a committed run of which a file still waits for the restart.
    bool m_settledForRestart = false;
};

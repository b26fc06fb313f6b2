#include "RunLockGate.h"
#include "../framework/AfxMessageBox.h"
#include "../res/resource.h"
#include "../util/log/RunLog.h"
#include "Settings.h"

// The log of a refused run says who holds the lock, as far as the holder said.
static void LogRefusal() {
    wchar_t holder[512];
    if (RunLock::DescribeHolder(holder, 512))
        RunLogWide("refused: another setup run holds the machine's lock: ", holder);
    else
        RunLogLine("refused: another setup run holds the machine's lock");
}

bool TakeLockAtStart(RunLock& lock, CWinApp& app, SetupContext& context, bool silent) {
    if (lock.Take())
        return true;
    // Only read: the log then goes under the product's name, where its collection looks.
    LoadSettings(app, context);
    LogRefusal();
    if (!silent)
        AfxMessageBox(IDS_ALREADY_RUNNING, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool TakeLockAfterConfirmation(RunLock& lock) {
    while (!lock.Take()) {
        LogRefusal();
        if (AfxMessageBox(IDS_WAIT_FOR_OTHER_RUN, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return false;
    }
    return true;
}

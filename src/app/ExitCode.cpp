#include "ExitCode.h"

SetupExitCode InstallExitCode(InstallResult result) {
    switch (result) {
    case kInstallFinished:
        return kExitFinished;
    case kInstallRestartNeeded:
        return kExitRestartNeeded;
    case kInstallFolderFailed:
        return kExitFolderFailed;
    case kInstallRecoveryFailed:
        return kExitRecoveryFailed;
    case kInstallJournalRefused:
        return kExitJournalNotOurs;
    case kInstallCancelled:
        return kExitNothingDone;
    case kInstallIncomplete:
    case kInstallUndone:
        break;
    }
    return kExitCopyFailed;
}

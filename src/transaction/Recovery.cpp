#include "Recovery.h"
#include "RunJournal.h"

RecoveryResult RecoverInterruptedRun(const char* folder, const char* entryKey, CommittedSteps& steps,
                                     CList<FileFailure>& notRestored) {
    RunJournal journal(folder, entryKey);
    switch (journal.Read()) {
    case kNoJournal:
        return kNoInterruptedRun;
    case kJournalNotOurs:
        return kRecoveryRefused;
    case kJournalRead:
        break;
    }
    if (!journal.IsWhole()) {
        // Ended while the journal was written: nothing else was changed yet.
        journal.Discard();
        return kRecovered;
    }
    if (journal.IsComplete()) {
        // Committed: what the run still owed is done now, then the journal goes.
        journal.Finish();
        steps.Finish(folder, journal.After());
        journal.End();
        return journal.LeftForRestart() ? kRecoveredRestart : kRecovered;
    }
    journal.RollBack(notRestored);
    return notRestored.IsEmpty() ? kRecovered : kRecoveryFailed;
}

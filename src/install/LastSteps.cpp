#include "LastSteps.h"
#include <string.h>
#include "../transaction/SavedUninstallEntry.h"
#include "../uninstall/EarlierNames.h"
#include "../util/log/RunLog.h"
#include "../util/text/SafePath.h"
#include "CopyFiles.h"
#include "ShortcutFolders.h"
#include "MailClient.h"
#include "Shortcuts.h"
#include "StartMenuGroup.h"
#include "StepReporter.h"

static const char kLinksWord[] = "Links";

CString LastStepsWord(const InstallOptions& options) {
    CString word;
    word.Format("%s%d%d%d%d", kLinksWord, options.sendTo, options.desktop, options.startMenu, options.allUsers);
    return word;
}

// The choices a word of LastStepsWord's holds; false for any other word.
static bool ReadLastStepsWord(const char* word, InstallOptions& options) {
    size_t prefix = strlen(kLinksWord);
    if (strncmp(word, kLinksWord, prefix) != 0 || strlen(word) != prefix + 4)
        return false;
    bool* choices[] = {&options.sendTo, &options.desktop, &options.startMenu, &options.allUsers};
    for (int i = 0; i < 4; ++i) {
        char digit = word[prefix + i];
        if (digit != '0' && digit != '1')
            return false;
        *choices[i] = digit == '1';
    }
    return true;
}

// What became of a shortcut choice: not asked for, made (unless written in the failures), or
// not made and why.
static const char* Choice(bool asked, bool possible, const char* why) {
    return !asked ? "no" : possible ? "yes" : why;
}

// The shortcuts' line of the log: the log has a line per step, not per link.
static void LogShortcuts(const SetupContext& context, const InstallOptions& options, int failures) {
    CString line;
    if (!IsShortcutName(context.Product)) {
        line.Format("shortcuts: none made: the Product setting \"%s\" is not a file name, and every shortcut and "
                    "the Start-menu group are named after it",
                    static_cast<const char*>(context.Product));
        RunLogLine(line);
        return;
    }
    const char* noFiles = "not made (no [Files] entry to point to)";
    bool files = !context.FileList.IsEmpty();
    line.Format("shortcuts: Send To %s, desktop %s, Start-menu group %s, for %s; %d could not be written",
                Choice(options.sendTo, files && !context.SendTo.IsEmpty(),
                       files ? "not made (the SendTo setting is empty)" : noFiles),
                Choice(options.desktop, files, noFiles),
                Choice(options.startMenu, !context.GroupList.IsEmpty(), "not made (no [Group] entries)"),
                options.allUsers ? "all users" : "this user", failures);
    RunLogLine(line);
}

void DoLastSteps(const SetupContext& context, const char* target, InstallOptions& options, StepReporter& observer) {
    // COM is set up once for all the shortcuts of the run.
    LinkSession links;
    // An earlier version's shortcuts and registration under names this one no longer uses go first.
    RemoveEarlierNames(target);
    CString mainProgram = MainProgramPath(context, target);
    CreateShortcuts(context, options, mainProgram, links, observer);
    RegisterMailClient(context, target, mainProgram);
    if (!context.Client.IsEmpty())
        RunLogLine(CString("mail client registered: ") + context.Client);
    CreateStartMenuGroup(context, options, target, links, observer);
    LogShortcuts(context, options, observer.LinkFailures());
}

namespace {

// A recovery has no one to show anything to: what fails goes only into the log.
class NoScreen : public InstallObserver {
public:
    void SetProgress(int) override {}
    void ProgramCopyFailed(const char*, DWORD) override {}
    bool RetryFilesInUse(const char*) override { return false; }
    void FilesInstalled() override {}
    void LinkStageFailed(const char*) override {}
    void FolderNameUnusable(const char*) override {}
    void InstallCompleted(const CompletionNotes&) override {}
    void InstallFailed(const CList<FileFailure>&, const CList<FileFailure>&) override {}
    void RecoveryFailed(const CList<FileFailure>&) override {}
    void JournalNotOurs(const char*) override {}
    void Open(const char*) override {}
};

class LastStepsOfARun : public CommittedSteps {
public:
    explicit LastStepsOfARun(const SetupContext& context) : m_context(context) {}
    void Finish(const char* folder, const char* after) override {
        InstallOptions options = {false, false, false, false};
        if (!ReadLastStepsWord(after, options))
            RunLogLine("the interrupted run saved no shortcut choices: only the registration is done again");
        NoScreen screen;
        StepReporter observer(screen, true, folder);
        DoLastSteps(m_context, folder, options, observer);
    }

private:
    const SetupContext& m_context;
};

}  // namespace

RecoveryResult SettleInterruptedRun(const SetupContext& context, const char* folder, CList<FileFailure>& notRestored) {
    LastStepsOfARun steps(context);
    return RecoverInterruptedRun(folder, UninstallEntryKey(context), steps, notRestored);
}

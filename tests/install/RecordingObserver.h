#pragma once
// An install observer that writes down what the steps report and ask for, in order,
// instead of showing or opening anything.
#include <string>
#include <vector>
#include "install/InstallObserver.h"

namespace install_test {

class RecordingObserver : public InstallObserver {
public:
    void SetProgress(int position) override { positions.push_back(position); }
    void ProgramCopyFailed(const char* sourcePart, DWORD error) override {
        failures.push_back(std::string(sourcePart) + ":" + std::to_string(error));
        events.push_back("copy failed " + failures.back());
    }
    bool RetryFilesInUse(const char* names) override {
        std::string list(names);
        for (char& c : list)
            if (c == '\n')
                c = ',';
        events.push_back("in use " + list);
        return retries-- > 0;
    }
    void FilesInstalled() override { events.push_back("files installed"); }
    void LinkStageFailed(const char* message) override { events.push_back(std::string("box ") + message); }
    void FolderNameUnusable(const char* folder) override { events.push_back(std::string("unusable ") + folder); }
    void InstallCompleted(const CompletionNotes& notes) override {
        events.push_back(std::string("completed") + (notes.restartNeeded ? ", restart" : "") +
                         (notes.shortcutsMissing ? ", shortcuts missing" : "") +
                         (notes.folderOpen ? ", folder open" : ""));
    }
    void InstallFailed(const CList<FileFailure>& list, const CList<FileFailure>& notRestored) override {
        std::string text = "undone";
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const FileFailure& failure = list.GetNext(pos);
            text += " " + std::string(failure.name) + ":" + std::to_string(failure.error);
        }
        for (POSITION pos = notRestored.GetHeadPosition(); pos;) {
            const FileFailure& failure = notRestored.GetNext(pos);
            text += " not restored " + std::string(failure.name) + ":" + std::to_string(failure.error);
        }
        events.push_back(text);
    }
    void RecoveryFailed(const CList<FileFailure>& notRestored) override {
        std::string text = "recovery failed";
        for (POSITION pos = notRestored.GetHeadPosition(); pos;)
            text += " " + std::string(notRestored.GetNext(pos).name);
        events.push_back(text);
    }
    void JournalNotOurs(const char* path) override { events.push_back(std::string("journal not ours ") + path); }
    void Open(const char* path) override { events.push_back(std::string("open ") + path); }

    int retries = 0;  // how many times RetryFilesInUse answers "try again"
    std::vector<int> positions;
    std::vector<std::string> failures;  // "source:error"
    std::vector<std::string> events;    // everything but the progress, in order
};

}  // namespace install_test

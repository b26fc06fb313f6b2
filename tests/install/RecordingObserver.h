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
    void FilesInstalled() override { events.push_back("files installed"); }
    void LinkStageFailed(const char* message) override { events.push_back(std::string("box ") + message); }
    void InstallCompleted() override { events.push_back("completed"); }
    void Open(const char* path) override { events.push_back(std::string("open ") + path); }

    std::vector<int> positions;
    std::vector<std::string> failures;  // "source:error"
    std::vector<std::string> events;    // everything but the progress, in order
};

}  // namespace install_test

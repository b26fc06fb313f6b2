#pragma once
// Runs of the real program as the end-to-end tests watch them: to the end, with every box
// confirmed, and the stored uninstall command as Windows' list of programs runs it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chooser/ChooserDriver.h"
#include "install/InstallFixture.h"
#include "robot/Robot.h"

namespace e2e_runs {

using namespace install_fixture;

inline std::string UninstallCommand(const std::string& appTitle) {
    return ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(appTitle), "UninstallString", ProgramUnderTestView())
        .bytes.c_str();
}

// Runs the stored uninstall command as Windows' list of programs does, confirming its boxes.
inline void RunStoredUninstall(const std::string& appTitle) {
    std::string command = UninstallCommand(appTitle);
    ASSERT_FALSE(command.empty());
    robot::Process process;
    ASSERT_TRUE(process.StartCommandLine(command));
    DWORD code = 99;
    ASSERT_TRUE(robot::RunToEnd(process, &code));
    EXPECT_EQ(0u, code) << command;
}

// Waits for the end of a run, interactive (every box confirmed) or silent (no window at all).
inline DWORD FinishRun(robot::Process& process, bool silent, std::vector<std::string>* boxes = nullptr) {
    DWORD code = 99;
    if (silent) {
        bool sawWindow = true;
        EXPECT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
        EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
        return code;
    }
    HWND dialog = process.WaitForDialog(chooser::SetupCaption());
    EXPECT_NE(nullptr, dialog);
    if (!dialog)
        return code;
    robot::Press(dialog, IDOK);
    EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 60000, boxes));
    return code;
}

}  // namespace e2e_runs

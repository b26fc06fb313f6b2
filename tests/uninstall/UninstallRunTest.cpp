// The real program run with "u": the final message, and a second run that finds nothing.
#include <gtest/gtest.h>
#include <string>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"

using namespace testing_support;

namespace {

const char kSettings[] = "[Settings]\nAppTitle=RunTestApp\nVender=RunTest Pub\nProduct=RunTest Mail\n"
                         "[Files]\nFile0=RunTest.exe\n";

class UninstallRunTest : public ::testing::Test {
protected:
    // Confirms the uninstall and returns the final message box's contents.
    robot::MessageBoxInfo Uninstall(const std::string& settings, bool withFiles = true) {
        WriteFileBytes(app.settings, settings);
        if (withFiles)
            WriteFileBytes(app.folder + "RunTest.exe", "main");
        robot::Process process;
        EXPECT_TRUE(process.Start(app.setupExe, "u", app.folder));
        HWND confirmation = process.WaitForMessageBox();
        EXPECT_NE(nullptr, confirmation);
        if (!confirmation)
            return robot::MessageBoxInfo();
        robot::Press(confirmation, IDOK);
        HWND final = process.WaitForWindow([&](HWND w) { return robot::IsMessageBox(w) && w != confirmation; });
        EXPECT_NE(nullptr, final);
        if (!final)
            return robot::MessageBoxInfo();
        robot::MessageBoxInfo info = robot::ReadMessageBox(final);
        EXPECT_TRUE(robot::ShowsSystemIcon(info, IDI_EXCLAMATION));
        robot::Press(final, IDOK);
        DWORD code = 99;
        EXPECT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
        return info;
    }

    PendingRenames pending;
    TempFolder dir{"uninstall-run"};
    FixtureApp app = MakeFixtureApp(dir / "RunTest App", kSettings, {});
};

TEST_F(UninstallRunTest, FinalMessageHasALineForEveryBackslash) {
    struct Case { std::string line, shown; } cases[] = {
        {"", "This program is completely uninstalled."},
        {"UninstMessage=Done.\\Thank you.\n", "Done.\nThank you."},
        {"UninstMessage=\n", ""},
        // In code page 932 the second byte of the first character is a backslash.
        {Ansi("UninstMessage=ソフトの削除\\完了\n"), Ansi("ソフトの削除\n完了")},
    };
    for (const auto& c : cases) {
        robot::MessageBoxInfo info = Uninstall("[Settings]\n" + c.line + (kSettings + 11));
        EXPECT_EQ(c.shown, info.text) << c.line;
        EXPECT_EQ("SETUP", info.caption);
        EXPECT_EQ(std::vector<int>{IDOK}, info.buttonIds);
    }
}

TEST_F(UninstallRunTest, SecondUninstallFindsNothingAndStillReports) {
    for (int run = 0; run < 2; ++run) {
        robot::MessageBoxInfo info = Uninstall(kSettings, run == 0);
        EXPECT_EQ("This program is completely uninstalled.", info.text) << run;
        EXPECT_FALSE(PathExists(app.settings));
        EXPECT_FALSE(PathExists(app.folder + "RunTest.exe"));
        EXPECT_TRUE(PathExists(app.setupExe));
    }
    EXPECT_EQ(2, pending.AddedDeletions(app.setupExe));
}

}  // namespace

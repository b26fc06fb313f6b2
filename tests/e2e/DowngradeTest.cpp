// An older package over a newer install: the interactive install asks first, naming both
// versions (Yes goes on, No leaves the dialog open with nothing changed); a silent run goes on
// and says so in its log. No question for an upgrade or when either version is unknown.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"

using namespace e2e_runs;

namespace {

// How the second run of a case is driven: kSilent starts it with "s", the others open the dialog,
// and kYes and kNo also name the button pressed in the question.
enum Answer { kNoQuestion, kYes, kNo, kSilent };

class DowngradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears leftovers before the variables are saved; saved is empty here, so this call
        // leaves TEMP and TMP alone.
        TearDown();
        RemoveTree(temp);
        MakeDirs(temp);
        // The program started later inherits these variables, so its logs land in a folder emptied
        // for each case.
        for (const char* name : {"TEMP", "TMP"}) {
            saved.push_back(Env(name));
            SetEnvironmentVariableA(name, temp.c_str());
        }
    }
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
        // Same order as in SetUp, because saved is matched to the names by index.
        const char* names[] = {"TEMP", "TMP"};
        for (size_t i = 0; i < saved.size(); ++i)
            SetEnvironmentVariableA(names[i], saved[i].c_str());
        // Makes a second TearDown harmless to the environment: with nothing saved, the loop above
        // does not run.
        saved.clear();
    }
    std::string Logs() const {
        std::string all;
        for (const std::string& name : ListFolder(temp))
            all += ReadFileBytes(temp + name);
        return all;
    }
    // Going through c_str() cuts the raw registry bytes at the first NUL, so a stored terminator
    // does not upset the comparisons.
    std::string DisplayVersion() {
        return ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "DisplayVersion", ProgramUnderTestView())
            .bytes.c_str();
    }
    // Turns the one fixture package into another version by overwriting its Mail.exe. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void UseMainProgram(const std::string& program) {
        ASSERT_TRUE(CopyFileA(program.c_str(), (app.folder + "Mail.exe").c_str(), FALSE)) << program;
    }

    const std::string kApp = "DowngradeApp";
    // Members initialise in declaration order: app and temp need source, and app and target need
    // kApp, so these two stay first.
    TempFolder source{"downgrade"};
    FixtureApp app = MakeApp(source, kApp);
    std::string target = ProposedFolder(kApp);
    std::string temp = source / "Temp\\";
    std::vector<std::string> saved;
    robot::Process process;
};

TEST_F(DowngradeTest, OlderPackageAsksFirstOrLogsWhenSilent) {
    const std::string newer = FixtureNewerExe(), older = FixtureVersionedExe(), unversioned = FixtureMainExe();
    struct Case { std::string what, installed, package; Answer answer; } cases[] = {
        {"older over newer, No", newer, older, kNo},
        {"older over newer, Yes", newer, older, kYes},
        {"older over newer, silent", newer, older, kSilent},
        {"newer over older", older, newer, kNoQuestion},
        {"the same version again", older, older, kNoQuestion},
        {"no version installed", unversioned, older, kNoQuestion},
        {"a package without a version", newer, unversioned, kNoQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMainProgram(c.installed);
        // The first run puts c.installed in place; the package's program is swapped only
        // afterwards.
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        ASSERT_EQ(0u, FinishRun(process, true));
        const std::string before = DisplayVersion();
        UseMainProgram(c.package);
        // The uninstall entry's version after the run: the package's, unless the user said No.
        std::string after = c.package == unversioned ? "" : c.package == older ? "2.5.0.7" : "3.0.0.0";

        if (c.answer == kSilent) {
            ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
            EXPECT_EQ(0u, FinishRun(process, true));
            EXPECT_NE(std::string::npos,
                      Logs().find("downgrade: the installed version 3.0.0.0 is replaced by this package's 2.5.0.7"))
                << Logs();
        } else {
            ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
            HWND dialog = process.WaitForDialog(chooser::SetupCaption());
            ASSERT_NE(nullptr, dialog);
            robot::Press(dialog, IDOK);
            // A value no branch expects, so an exit code that was never filled in cannot pass.
            DWORD code = 99;
            if (c.answer == kNoQuestion) {
                std::vector<std::string> texts;
                EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 60000, &texts));
                EXPECT_EQ(0u, code);
                for (const std::string& text : texts)
                    EXPECT_EQ(std::string::npos, text.find(before.empty() ? "2.5.0.7" : before)) << text;
            } else {
                HWND box = process.WaitForMessageBox(30000);
                ASSERT_NE(nullptr, box);
                robot::MessageBoxInfo info = robot::ReadMessageBox(box);
                EXPECT_NE(std::string::npos, info.text.find("3.0.0.0")) << info.text;
                EXPECT_NE(std::string::npos, info.text.find("2.5.0.7")) << info.text;
                EXPECT_EQ((std::vector<int>{IDYES, IDNO}), info.buttonIds) << info.text;
                robot::Press(box, c.answer == kYes ? IDYES : IDNO);
                // The question must be gone first, or the steps below could still meet it.
                ASSERT_TRUE(robot::WaitUntilGone(box));
                if (c.answer == kYes) {
                    EXPECT_TRUE(robot::RunToEnd(process, &code));
                    EXPECT_EQ(0u, code);
                    EXPECT_NE(std::string::npos, Logs().find("downgrade confirmed")) << Logs();
                } else {
                    // Nothing changed: the dialog waits with its folder box for another choice.
                    EXPECT_TRUE(IsWindowVisible(dialog));
                    EXPECT_TRUE(robot::IsVisible(dialog, 1001));
                    EXPECT_EQ(target, robot::ControlText(dialog, 1001));
                    // Compared inside EXPECT_TRUE so that a failure does not print two whole
                    // programs.
                    EXPECT_TRUE(ReadFileBytes(newer) == ReadFileBytes(target + "Mail.exe")) << "the newer program stays";
                    robot::Press(dialog, IDCANCEL);
                    ASSERT_TRUE(process.WaitForExit(&code));
                    EXPECT_EQ(1u, code);
                    EXPECT_NE(std::string::npos, Logs().find("downgrade declined")) << Logs();
                    after = before;
                }
            }
        }
        EXPECT_EQ(after, DisplayVersion());
        const std::string& placed = after == "3.0.0.0" ? newer : after.empty() ? unversioned : older;
        EXPECT_TRUE(ReadFileBytes(placed) == ReadFileBytes(target + "Mail.exe")) << "installed: " << placed;
        // The next case must start with no install and no old logs, since Logs() joins every file
        // in the folder.
        TearDown();
        SetUp();
    }
}

}  // namespace

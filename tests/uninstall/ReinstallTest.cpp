// The real program across restarts and copies: an uninstall, a reinstall into the same folder
// and a restart keep the new uninstaller; "u" from a copy that is not the installed one
// uninstalls through the installed copy and leaves the files beside it alone.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kEntry = std::string(kUninstallKey) + "\\ReinstallApp";
const char kSettings[] = "[Settings]\nAppTitle=ReinstallApp\nVender=Reinstall Pub\nProduct=Reinstall Mail\n"
                         "UninstMessage=Removed.\n[Files]\nFile0=Reinstall.exe\nFile1=Notes.txt\n";
const char kConfirm[] = "This will uninstall the program.\nIs it OK to continue?";

// A visible message box of any process with this text; NULL after the wait.
HWND WaitForAnyMessageBox(const std::string& text, DWORD timeoutMs = robot::kDefaultWait) {
    HWND found = NULL;
    robot::WaitFor(
        [&] {
            for (HWND window = GetTopWindow(NULL); window; window = GetWindow(window, GW_HWNDNEXT))
                if (IsWindowVisible(window) && robot::IsMessageBox(window) &&
                    robot::ReadMessageBox(window).text == text) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

// Answers a box and waits until it has gone.
bool Answer(HWND box, int button) {
    if (!box)
        return false;
    robot::Press(box, button);
    return robot::WaitUntilGone(box);
}

class ReinstallTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()); }
    void TearDown() override {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        RemoveTree(defaultTarget);
    }

    // A silent install from the distribution folder; an entry as earlier versions wrote it
    // (unquoted) makes it choose the folder into.
    void Install(const FixtureApp& from, const std::string& into) {
        if (!into.empty())
            WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", into + "SETUP.EXE u", ProgramUnderTestView());
        robot::Process process;
        ASSERT_TRUE(process.Start(from.setupExe, "s", from.folder));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        ASSERT_EQ(0u, code);
    }

    // The stored command as Windows' list of installed programs runs it, confirmed.
    void UninstallAsWindowsDoes() {
        RegValue command = ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", ProgramUnderTestView());
        ASSERT_TRUE(command.exists);
        robot::Process process;
        ASSERT_TRUE(process.StartCommandLine(command.bytes.c_str()));
        ASSERT_TRUE(Answer(process.WaitForMessageBox(), IDOK));
        ASSERT_TRUE(Answer(WaitForAnyMessageBox("Removed."), IDOK));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
    }

    TempFolder dir{"reinstall"};
    FixtureApp source =
        MakeFixtureApp(dir / "Download", kSettings, {{"Reinstall.exe", "main"}, {"Notes.txt", "notes"}});
    std::string target = dir / "My Apps\\Reinstall Pub\\ReinstallApp\\";
    std::string defaultTarget = ProgramUnderTestProgramFiles() + "Reinstall Pub\\ReinstallApp\\";
};

TEST_F(ReinstallTest, AReinstallBeforeTheRestartKeepsItsUninstaller) {
    for (bool reinstall : {true, false}) {
        PendingRenames pending;
        Install(source, target);
        UninstallAsWindowsDoes();
        // The program moved aside; only that name waits for the restart.
        EXPECT_FALSE(PathExists(target + "SETUP.EXE"));
        EXPECT_EQ(0, pending.AddedDeletions(target + "SETUP.EXE"));
        EXPECT_EQ(1u, pending.AddedDeletionsIn(target).size());
        if (reinstall)
            Install(source, target);
        RestartWindows();
        if (!reinstall) {
            EXPECT_FALSE(PathExists(target + "SETUP.EXE"));
            EXPECT_EQ(std::vector<std::string>(), ListFolder(target));
            continue;
        }
        EXPECT_TRUE(ReadFileBytes(source.setupExe) == ReadFileBytes(target + "SETUP.EXE")) << "the reinstalled program";
        EXPECT_EQ((std::vector<std::string>{"Notes.txt", "Reinstall.exe", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}),
                  ListFolder(target));
        // The entry of the reinstall still uninstalls, and its program goes at the next restart.
        UninstallAsWindowsDoes();
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()));
        RestartWindows();
        EXPECT_EQ(std::vector<std::string>(), ListFolder(target));
    }
}

// Forty installs and uninstalls without a restart: each uninstall reclaims the setup programs
// the earlier ones moved aside, so one copy and its one deletion are left, not forty.
TEST_F(ReinstallTest, ManyCyclesWithoutARestartLeaveOneMovedAsideCopy) {
    PendingRenames pending;
    for (int cycle = 0; cycle < 40; ++cycle) {
        Install(source, target);
        UninstallAsWindowsDoes();
    }
    std::vector<std::string> left = ListFolder(target);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(MovedAsideProgram(target), left[0]);
    EXPECT_EQ((std::vector<std::string>{target + left[0]}), pending.AddedDeletionsIn(target));
    RestartWindows();
    EXPECT_EQ(std::vector<std::string>(), ListFolder(target));
}

// The installed copy run again before the restart, for a repair or a new choice of shortcuts,
// takes the copy an earlier uninstall left with it: no program runs it any more.
TEST_F(ReinstallTest, AnyRunOfTheInstalledCopyReclaimsEarlierMovedAsideCopies) {
    PendingRenames pending;
    Install(source, target);
    UninstallAsWindowsDoes();
    std::string aside = MovedAsideProgram(target);
    ASSERT_FALSE(aside.empty());
    Install(source, target);
    FixtureApp installed;
    installed.folder = target;
    installed.setupExe = target + "SETUP.EXE";
    Install(installed, "");
    EXPECT_FALSE(PathExists(target + aside));
    EXPECT_EQ(std::vector<std::string>(), pending.AddedDeletionsIn(target));
    EXPECT_TRUE(PathExists(target + "SETUP.EXE"));
}

// "u" from the distribution folder: with an uninstall entry elsewhere, the installed copy does
// the uninstall (it asks, it removes); without one, the program uninstalls its own folder as always.
TEST_F(ReinstallTest, UninstallFromACopyThatIsNotTheInstalledOne) {
    enum Kind { kInstalled, kInstalledCopyMissing, kNoEntry };
    for (Kind kind : {kInstalled, kInstalledCopyMissing, kNoEntry}) {
        PendingRenames pending;
        TempFolder downloads{"download"};
        std::string settings = kSettings;
        if (kind == kNoEntry)
            settings.replace(settings.find("UninstMessage=Removed.\n"), 23, "");
        FixtureApp copy = MakeFixtureApp(downloads / "Mail Setup", settings,
                                         {{"Reinstall.exe", "main"}, {"Notes.txt", "notes"}});
        std::string installed = kind == kNoEntry ? defaultTarget : target;
        Install(copy, kind == kNoEntry ? "" : target);
        ASSERT_TRUE(PathExists(installed + "Reinstall.exe")) << kind;
        ASSERT_EQ(kind != kNoEntry, RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView())) << kind;
        if (kind == kInstalledCopyMissing)
            DeleteFileA((target + "SETUP.EXE").c_str());
        std::vector<std::string> beside = ListFolder(copy.folder);

        robot::Process process;
        ASSERT_TRUE(process.Start(copy.setupExe, "u", copy.folder));
        DWORD code = 99;
        if (kind == kInstalledCopyMissing) {
            HWND box = process.WaitForMessageBox();
            ASSERT_NE(nullptr, box);
            EXPECT_EQ("The installed copy of the setup program was not found:\n" + target + "SETUP.EXE",
                      robot::ReadMessageBox(box).text);
            Answer(box, IDOK);
            ASSERT_TRUE(process.WaitForExit(&code));
            EXPECT_EQ(1u, code);
            EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()));
            EXPECT_TRUE(PathExists(target + "Reinstall.exe"));
            EXPECT_EQ(beside, ListFolder(copy.folder));
            RemoveTree(target);
            DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
            continue;
        }
        HWND confirmation = WaitForAnyMessageBox(kConfirm);
        ASSERT_NE(nullptr, confirmation) << kind;
        DWORD asker = 0;
        GetWindowThreadProcessId(confirmation, &asker);
        // The installed copy asks; this one only waits for it.
        EXPECT_EQ(kind == kNoEntry, asker == process.Pid()) << kind;
        ASSERT_TRUE(Answer(confirmation, IDOK));
        ASSERT_TRUE(Answer(WaitForAnyMessageBox(kind == kNoEntry ? "This program is completely uninstalled." : "Removed."),
                           IDOK));
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code) << kind;

        if (kind == kInstalled) {
            EXPECT_EQ(beside, ListFolder(copy.folder));
            EXPECT_EQ(std::vector<std::string>(), pending.AddedDeletionsIn(copy.folder));
            EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView()));
            EXPECT_FALSE(PathExists(target + "Reinstall.exe"));
            EXPECT_FALSE(PathExists(target + "Notes.txt"));
            EXPECT_FALSE(PathExists(target + "SETUP.INF"));
            EXPECT_EQ(1u, pending.AddedDeletionsIn(target).size());
        } else {
            // As specified without an entry: the copy removes the files beside it, itself at the restart.
            EXPECT_FALSE(PathExists(copy.folder + "Reinstall.exe"));
            EXPECT_FALSE(PathExists(copy.settings));
            EXPECT_EQ(1u, pending.AddedDeletionsIn(copy.folder).size());
            EXPECT_TRUE(PathExists(defaultTarget + "Reinstall.exe"));
        }
        RemoveTree(installed);
    }
}

}  // namespace

// The real program run with "u": the final message, and a second run that finds nothing.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"
#include "uninstall/PendingRenames.h"

using namespace testing_support;

namespace {

// The header "[Settings]\n" is 11 characters long, and a test below relies on that number to slip
// a line in behind it, so it must stay first and unchanged.
const char kSettings[] = "[Settings]\nAppTitle=RunTestApp\nVender=RunTest Pub\nProduct=RunTest Mail\n"
                         "[Files]\nFile0=RunTest.exe\n";

// Each test drives the program from outside: Uninstall writes the input, answers the confirmation
// and returns what the final box showed; the test then looks at what is left. The folder lasts for
// the whole test, so repeated calls meet what earlier ones left behind.
class UninstallRunTest : public ::testing::Test {
protected:
    // Confirms the uninstall and returns the final message box's contents.
    robot::MessageBoxInfo Uninstall(const std::string& settings, bool withFiles = true) {
        WriteFileBytes(app.settings, settings);
        if (withFiles)
            WriteFileBytes(app.folder + "RunTest.exe", "main");
        // An uninstall moves the setup program aside: each run gets a fresh copy.
        CopyFileA(SetupExe().c_str(), app.setupExe.c_str(), FALSE);
        robot::Process process;
        EXPECT_TRUE(process.Start(app.setupExe, "u", app.folder));
        HWND confirmation = process.WaitForMessageBox();
        EXPECT_NE(nullptr, confirmation);
        // The ASSERT macros need a void function, so a missing window is recorded with EXPECT and
        // an empty result ends the call before a null handle is used.
        if (!confirmation)
            return robot::MessageBoxInfo();
        robot::Press(confirmation, IDOK);
        // The confirmation may still be open just after the press and is a message box too, so its
        // handle is excluded.
        HWND final = process.WaitForWindow([&](HWND w) { return robot::IsMessageBox(w) && w != confirmation; });
        EXPECT_NE(nullptr, final);
        if (!final)
            return robot::MessageBoxInfo();
        // The icon is compared on screen: wait until the box has drawn it.
        robot::MessageBoxInfo info;
        // Each poll overwrites info, so the returned contents are the last reading, taken before
        // the press below closes the box. If the icon does not appear, the test fails but the text
        // is still returned.
        EXPECT_TRUE(robot::WaitFor([&] {
            info = robot::ReadMessageBox(final);
            return robot::ShowsSystemIcon(info, IDI_EXCLAMATION);
        }, 5000));
        robot::Press(final, IDOK);
        DWORD code = 99;
        EXPECT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
        return info;
    }

    // Members are built in this order: app needs dir's path, and pending exists before a program
    // runs. Destruction goes the other way, so pending outlasts the folder.
    PendingRenames pending;
    TempFolder dir{"uninstall-run"};
    FixtureApp app = MakeFixtureApp(dir / "RunTest App", kSettings, {});
};

TEST_F(UninstallRunTest, FinalMessageHasALineForEveryBackslash) {
    // A missing entry and an empty one differ: the first row gets the standard text, the third an
    // empty message.
    struct Case { std::string line, shown; } cases[] = {
        {"", "This program is completely uninstalled."},
        {"UninstMessage=Done.\\Thank you.\n", "Done.\nThank you."},
        {"UninstMessage=\n", ""},
        // In code page 932 the second byte of the first character is a backslash.
        {Ansi("UninstMessage=ソフトの削除\\完了\n"), Ansi("ソフトの削除\n完了")},
    };
    for (const auto& c : cases) {
        // Adding 11 skips the header in kSettings, so the tested line lands between the header and
        // AppTitle. An empty line gives kSettings unchanged.
        robot::MessageBoxInfo info = Uninstall("[Settings]\n" + c.line + (kSettings + 11));
        EXPECT_EQ(c.shown, info.text) << c.line;
        EXPECT_EQ("SETUP", info.caption);
        EXPECT_EQ(std::vector<int>{IDOK}, info.buttonIds);
    }
}

TEST_F(UninstallRunTest, SecondUninstallFindsNothingAndStillReports) {
    for (int run = 0; run < 2; ++run) {
        // Only the first run gets RunTest.exe; both get the settings file and a setup program, so
        // the second meets an entry whose file is missing.
        robot::MessageBoxInfo info = Uninstall(kSettings, run == 0);
        EXPECT_EQ("This program is completely uninstalled.", info.text) << run;
        EXPECT_FALSE(PathExists(app.settings));
        EXPECT_FALSE(PathExists(app.folder + "RunTest.exe"));
        EXPECT_FALSE(PathExists(app.setupExe));
    }
    // Each run moved itself aside; the second took the first's copy, which nothing ran any more,
    // away with its deletion. Only the last name is deleted at the next start.
    EXPECT_EQ(0, pending.AddedDeletions(app.setupExe));
    std::vector<std::string> deletions = pending.AddedDeletionsIn(app.folder);
    ASSERT_EQ(1u, deletions.size());
    EXPECT_TRUE(PathExists(deletions[0])) << deletions[0];
    EXPECT_EQ(MovedAsideProgram(app.folder), deletions[0].substr(app.folder.size()));
}

// An empty name must not widen a removal to the folder or key that would hold the application's.
TEST_F(UninstallRunTest, EmptyProductOrVenderTouchesNothingAbove) {
    const std::string kUnreadMail = std::string(kUnreadMailKey) + "\\canary@example.com";
    const char* kRegistered = kRegisteredApplicationsKey;
    // The machine keys as the program under test sees them.
    const REGSAM view = ProgramUnderTestView();
    // With an empty Product, the program's own shortcut folder would become the Programs folder
    // itself and its shortcut ".lnk"; an empty Vender would turn its key into SOFTWARE\RunTestApp.
    // The canaries below lie at or under those places.
    const char* cases[] = {
        "[Settings]\nAppTitle=RunTestApp\nVender=RunTest Pub\nProduct=\nSendTo=1\nClient=Mail\n"
        "[Capabilities]\nUrlAssociations=mailto\n[Files]\nFile0=RunTest.exe\n",
        "[Settings]\nAppTitle=RunTestApp\nVender=\nProduct=RunTest Mail\nSendTo=1\nClient=Mail\n"
        "[Capabilities]\nUrlAssociations=mailto\n[Files]\nFile0=RunTest.exe\n",
    };
    std::vector<std::string> folders;
    for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
                      CSIDL_SENDTO}) {
        folders.push_back(SpecialFolder(csidl));
        // An empty path would make the names below relative to the current directory, hence the
        // stop here.
        ASSERT_FALSE(folders.back().empty());
        WriteFileBytes(folders.back() + "RunTest Canary\\file.lnk", "x");
        WriteFileBytes(folders.back() + ".lnk", "x");
    }
    WriteRegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\RunTest Canary", "", "x", view);
    // The empty name addresses the key's default value, which is what deleting a value named by an
    // empty Product would hit.
    WriteRegString(HKEY_LOCAL_MACHINE, kRegistered, "", "x", view);
    WriteRegString(HKEY_LOCAL_MACHINE, kRegistered, "RunTest Canary", "x", view);
    WriteRegString(HKEY_CURRENT_USER, "SOFTWARE\\RunTestApp\\Options", "", "x");
    WriteRegString(HKEY_USERS, ".DEFAULT\\SOFTWARE\\RunTestApp\\Options", "", "x");
    WriteRegString(HKEY_CURRENT_USER, kUnreadMail, "Application", "C:\\Other\\RunTestApp\\Other.exe");
    // Taken after the canaries are planted, so the listings cover them as well as entries that
    // were in the folders before.
    std::vector<std::vector<std::string>> contents;
    for (const auto& folder : folders)
        contents.push_back(ListFolder(folder));

    for (const char* settings : cases) {
        EXPECT_EQ("This program is completely uninstalled.", Uninstall(settings).text);
        for (size_t i = 0; i < folders.size(); ++i)
            EXPECT_EQ(contents[i], ListFolder(folders[i])) << folders[i] << "\n" << settings;
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\RunTest Canary", view)) << settings;
        EXPECT_TRUE(ReadRegValue(HKEY_LOCAL_MACHINE, kRegistered, "", view).exists) << settings;
        EXPECT_TRUE(ReadRegValue(HKEY_LOCAL_MACHINE, kRegistered, "RunTest Canary", view).exists) << settings;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\RunTestApp\\Options")) << settings;
        EXPECT_TRUE(RegKeyExists(HKEY_USERS, ".DEFAULT\\SOFTWARE\\RunTestApp\\Options")) << settings;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kUnreadMail)) << settings;
    }

    for (const auto& folder : folders) {
        RemoveTree(folder + "RunTest Canary");
        DeleteFileA((folder + ".lnk").c_str());
    }
    DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\RunTest Canary", view);
    HKEY key;
    // Other programs register in this key too, so just the two planted values go, not the key.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistered, 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "");
        RegDeleteValueA(key, "RunTest Canary");
        RegCloseKey(key);
    }
    DeleteRegTree(HKEY_CURRENT_USER, "SOFTWARE\\RunTestApp");
    DeleteRegTree(HKEY_USERS, ".DEFAULT\\SOFTWARE\\RunTestApp");
    DeleteRegTree(HKEY_CURRENT_USER, kUnreadMail);
}

}  // namespace

// The real setup program places, replaces and opens what a user sees after an install.
#include <gtest/gtest.h>
#include <shlobj.h>
#include "links/LinkTestSupport.h"
#include "res/resource.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;
using namespace links_test;

namespace {

const char kProduct[] = "Links Mail";
const char kSettings[] =
    "[Settings]\nAppTitle=LinksE2E\nVender=Pub\nProduct=Links Mail\nSendTo=1\n"
    "[Files]\nFile0=Mail.exe\nFile1=Readme.txt\n"
    "[Group]\nItem0=Mail.exe>Links Mail\nItem1=Readme.txt\n";

// Windows of other processes whose title or class contains text (notepad, explorer).
std::string DescribeForeignWindows();

struct ForeignSearch {
    std::string text;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectForeignWindow(HWND window, LPARAM param) {
    ForeignSearch* search = reinterpret_cast<ForeignSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::string title = robot::WindowText(window) + "|" + robot::WindowClass(window);
    if (pid != GetCurrentProcessId() && IsWindowVisible(window) && title.find(search->text) != std::string::npos)
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> ForeignWindows(const std::string& text) {
    ForeignSearch search{text, {}};
    EnumWindows(CollectForeignWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string DescribeForeignWindows() {
    std::string text;
    for (HWND window : ForeignWindows(""))
        text += robot::WindowClass(window) + ":" + robot::WindowText(window) + "; ";
    return text;
}

void CloseForeignWindows(const std::string& text) {
    for (HWND window : ForeignWindows(text)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

class InstallLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        // A new prefix may lack the .txt association the readme needs (notepad's class exists).
        if (!ReadRegValue(HKEY_CLASSES_ROOT, ".txt", "").exists)
            WriteRegString(HKEY_LOCAL_MACHINE, "Software\\Classes\\.txt", "", "txtfile");
    }
    void TearDown() override {
        CloseForeignWindows("Readme");
        CloseForeignWindows(kProduct);
        Clean();
    }
    void Clean() {
        for (const std::string& folder : {userDesktop, commonDesktop, sendTo})
            DeleteFileA((folder + kProduct + ".lnk").c_str());
        DeleteFileA((sendTo + "Mail.lnk").c_str());
        RemoveTree(userPrograms + kProduct);
        RemoveTree(commonPrograms + kProduct);
        RemoveTree(target);
    }

    void InstallSilently() {
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 9;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
    }
    // Runs the dialog with All users as given; returns the completion message.
    robot::MessageBoxInfo InstallInteractively(bool allUsers) {
        robot::MessageBoxInfo info;
        EXPECT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog("Setup");
        EXPECT_NE(nullptr, dialog);
        if (!dialog)
            return info;
        robot::SetChecked(dialog, IDC_ALL_USERS, allUsers);
        robot::Press(dialog, IDOK);
        HWND box = process.WaitForMessageBox();
        EXPECT_NE(nullptr, box);
        if (!box)
            return info;
        // The icon is compared on screen, so while the box is up.
        completionIcon = robot::WaitFor([&] {
            info = robot::ReadMessageBox(box);
            return robot::ShowsSystemIcon(info, IDI_INFORMATION);
        }, 5000);
        robot::Press(box, IDOK);
        DWORD code = 9;
        EXPECT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code);
        return info;
    }
    bool completionIcon = false;
    std::string MainExe() const { return target + "Mail.exe"; }

    SavedRegValue txtAssociation{HKEY_LOCAL_MACHINE, "Software\\Classes\\.txt", ""};
    std::string userDesktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    std::string commonDesktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    std::string userPrograms = SpecialFolder(CSIDL_PROGRAMS);
    std::string commonPrograms = SpecialFolder(CSIDL_COMMON_PROGRAMS);
    std::string sendTo = SpecialFolder(CSIDL_SENDTO);
    std::string target = ProgramUnderTestProgramFiles() + "Pub\\LinksE2E\\";
    TempFolder dir{"installlinks"};
    FixtureApp app = MakeFixtureApp(dir / "App", kSettings,
                                    {{"Mail.exe", ReadFileBytes(FixtureMainExe())}, {"Readme.txt", "Read me."}});
    robot::Process process;
};

TEST_F(InstallLinksTest, SilentInstallsPlaceTheLinksAndSwitchBetweenUsers) {
    ASSERT_FALSE(sendTo.empty());
    WriteFileBytes(sendTo + "Mail.lnk", "old");
    WriteFileBytes(commonPrograms + kProduct + "\\old.txt", "old");
    // Per user first; then all users, chosen because the all-users desktop has the shortcut.
    struct Case { bool allUsers; std::string desktop, programs, otherDesktop, otherPrograms; } cases[] = {
        {false, userDesktop, userPrograms, commonDesktop, commonPrograms},
        {true, commonDesktop, commonPrograms, userDesktop, userPrograms},
    };
    for (const auto& c : cases) {
        if (c.allUsers)
            WriteFileBytes(commonDesktop + kProduct + ".lnk", "marker");
        InstallSilently();
        std::string group = c.programs + kProduct + "\\";
        EXPECT_EQ(MainExe(), LinkTarget(sendTo + kProduct + ".lnk"));
        EXPECT_EQ(MainExe(), LinkTarget(c.desktop + kProduct + ".lnk"));
        EXPECT_EQ((std::vector<std::string>{"Links Mail.lnk", "Readme.txt.lnk"}), ListFolder(group));
        EXPECT_EQ(MainExe(), LinkTarget(group + "Links Mail.lnk"));
        EXPECT_EQ(target + "Readme.txt", LinkTarget(group + "Readme.txt.lnk"));
        EXPECT_FALSE(PathExists(c.otherDesktop + kProduct + ".lnk")) << c.allUsers;
        EXPECT_FALSE(PathExists(c.otherPrograms + kProduct)) << c.allUsers;
        EXPECT_FALSE(PathExists(sendTo + "Mail.lnk"));
    }
    // Nothing was opened by the silent runs.
    EXPECT_TRUE(ForeignWindows("Readme").empty());
    EXPECT_TRUE(ForeignWindows(kProduct).empty());

    // The desktop shortcut starts the installed program.
    DeleteFileA((target + "started.txt").c_str());
    robot::Process start;
    ASSERT_TRUE(start.Start("C:\\windows\\system32\\start.exe", "\"" + commonDesktop + kProduct + ".lnk\""));
    EXPECT_TRUE(robot::WaitFor([&] { return PathExists(target + "started.txt"); }));
}

TEST_F(InstallLinksTest, NoSendToLinkWithoutTheSettingOrTheFolderValue) {
    const char* shellFolders = kShellFoldersKey;
    ASSERT_TRUE(ReadRegValue(HKEY_CURRENT_USER, shellFolders, "SendTo").exists) << "Wine sets the Send To folder";
    WriteFileBytes(sendTo + "Mail.lnk", "old");
    struct Case { bool setting, value; } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        std::string settings = kSettings;
        if (!c.setting)
            settings.replace(settings.find("SendTo=1\n"), 9, "");
        WriteFileBytes(app.settings, settings);
        {
            SavedRegValue value(HKEY_CURRENT_USER, shellFolders, "SendTo");
            if (!c.value)
                value.Remove();
            InstallSilently();
        }
        EXPECT_FALSE(PathExists(sendTo + kProduct + ".lnk")) << c.setting << c.value;
        EXPECT_EQ("old", ReadFileBytes(sendTo + "Mail.lnk")) << c.setting << c.value;
        EXPECT_EQ(MainExe(), LinkTarget(userDesktop + kProduct + ".lnk"));
    }
}

TEST_F(InstallLinksTest, InteractiveInstallPerUserAfterAllUsersThenCompletesAndOpensTheReadme) {
    WriteFileBytes(commonDesktop + kProduct + ".lnk", "marker");
    InstallSilently();
    ASSERT_EQ(MainExe(), LinkTarget(commonDesktop + kProduct + ".lnk"));

    robot::MessageBoxInfo info = InstallInteractively(false);
    EXPECT_EQ("Installation is complete.\nReadme.txt is coming up next.\nEnjoy! ;-)", info.text);
    EXPECT_EQ(std::vector<int>{IDOK}, info.buttonIds);
    EXPECT_TRUE(completionIcon);
    EXPECT_TRUE(robot::WaitFor([] { return !ForeignWindows("Readme").empty(); })) << DescribeForeignWindows();
    EXPECT_EQ(MainExe(), LinkTarget(userDesktop + kProduct + ".lnk"));
    EXPECT_EQ(MainExe(), LinkTarget(userPrograms + kProduct + "\\Links Mail.lnk"));
    EXPECT_FALSE(PathExists(commonDesktop + kProduct + ".lnk"));
    EXPECT_FALSE(PathExists(commonPrograms + kProduct));
    // Version 6: the group folder is not opened.
    EXPECT_TRUE(ForeignWindows(kProduct).empty());
}

TEST_F(InstallLinksTest, BeforeVersionSixTheGroupFolderOpensBeforeTheMessage) {
    SavedRegValue version(HKEY_CURRENT_USER, "Software\\Wine", "Version");
    WriteRegString(HKEY_CURRENT_USER, "Software\\Wine", "Version", "winxp64");
    ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
    HWND dialog = process.WaitForDialog("Setup");
    ASSERT_NE(nullptr, dialog);
    robot::Press(dialog, IDOK);
    HWND box = process.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(robot::WaitFor([] { return !ForeignWindows(kProduct).empty(); })) << "no group folder window";
    EXPECT_TRUE(ForeignWindows("Readme").empty());
    robot::Press(box, IDOK);
    DWORD code = 9;
    EXPECT_TRUE(process.WaitForExit(&code));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(robot::WaitFor([] { return !ForeignWindows("Readme").empty(); })) << DescribeForeignWindows();
}

TEST_F(InstallLinksTest, AnUnresolvableDesktopPlacesNoLinkAnywhere) {
    WriteFileBytes(userDesktop + kProduct + ".lnk", "keep");
    {
        UnresolvableFolder desktop(HKEY_CURRENT_USER, "Desktop");
        InstallSilently();
    }
    EXPECT_EQ("keep", ReadFileBytes(userDesktop + kProduct + ".lnk"));
    // No path was formed from the missing folder: nothing beside the program files or in the root.
    for (const std::string& folder : {ProgramUnderTestProgramFiles(), std::string("C:\\"), target, app.folder})
        EXPECT_FALSE(PathExists(folder + kProduct + ".lnk")) << folder;
    EXPECT_TRUE(PathExists(MainExe()));
}

}  // namespace

// The names a publisher gives the setup program and its folder: SETUP.EXE or a name of its own
// (with the settings file of the same name), in a plain folder or in one named outside the
// code page, and a program file named outside the code page itself.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/WidePaths.h"

using namespace e2e_runs;

namespace {

const wchar_t kForeignName[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568 \u2709";  // "inbox" and an envelope

class PackageNamesTest : public ::testing::Test {
protected:
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
    }
    // The fixture application in folder (wide), its program and settings file renamed to
    // program + ".exe" and program + ".INF".
    void MakePackage(const std::wstring& folder, const std::wstring& program) {
        MakeDirsWide(folder);
        std::string spelled = ShortForm(folder);
        ASSERT_FALSE(spelled.empty());
        if (spelled.back() != '\\')
            spelled += '\\';
        MakeFixtureApp(spelled, Settings(kApp),
                       {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
        if (program == L"SETUP")
            return;
        ASSERT_TRUE(MoveFileW((folder + L"SETUP.EXE").c_str(), (folder + program + L".exe").c_str()));
        ASSERT_TRUE(MoveFileW((folder + L"SETUP.INF").c_str(), (folder + program + L".INF").c_str()));
    }
    // What is installed, and that the stored uninstall takes it all away again.
    void ExpectInstalledAndUninstalled(const std::string& programName, const std::string& settingsName) {
        const std::string target = ProposedFolder(kApp);
        EXPECT_EQ("mail program", ReadFileBytes(target + "Mail.exe"));
        EXPECT_EQ("help", ReadFileBytes(target + "doc\\Help.txt"));
        EXPECT_TRUE(PathExists(target + programName)) << programName;
        EXPECT_TRUE(PathExists(target + settingsName)) << settingsName;
        EXPECT_EQ("\"" + target + programName + "\" u", UninstallCommand(kApp));
        RunStoredUninstall(kApp);
        EXPECT_FALSE(PathExists(target + "Mail.exe"));
        EXPECT_FALSE(PathExists(target + settingsName));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    }

    const std::string kApp = "PackageNamesApp";
    TempFolder dir{"package"};
    robot::Process process;
};

TEST_F(PackageNamesTest, AnyProgramNameInAnyFolderInstallsAndUninstalls) {
    struct Case { const wchar_t* program; bool foreignFolder; } cases[] = {
        {L"SETUP", false},
        {L"SETUP", true},
        {L"Setup-SampleMail", false},
        {L"Setup-SampleMail", true},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::wstring folder = Wide(dir.Path()) + std::to_wstring(index++) + L" " +
                              (c.foreignFolder ? kForeignName : L"Plain") + L"\\";
        MakePackage(folder, c.program);
        std::string program = AnsiOf(c.program);
        std::string programFile = program + (program == "SETUP" ? ".EXE" : ".exe");
        for (bool silent : {true, false}) {
            SCOPED_TRACE(programFile + (c.foreignFolder ? " in a foreign folder" : " in a plain folder") +
                         (silent ? ", silent" : ", interactive"));
            ASSERT_TRUE(process.StartWide(folder + Wide(programFile), silent ? L"s" : L"", folder));
            EXPECT_EQ(0u, FinishRun(process, silent));
            ExpectInstalledAndUninstalled(programFile, program + ".INF");
        }
    }
}

// A program file named outside the code page runs under its short name: it still finds its
// settings file by its long name, and its boxes bear its whole name.
TEST_F(PackageNamesTest, ProgramNamedOutsideTheCodePage) {
    const std::wstring folder = Wide(dir / "Named\\");
    const std::wstring program = std::wstring(L"\uBC1B\uC740 Setup");
    MakePackage(folder, program);
    ASSERT_TRUE(process.StartWide(folder + program + L".exe", L"", folder));
    HWND dialog = process.WaitForDialog(chooser::SetupCaption());
    ASSERT_NE(nullptr, dialog);
    robot::Press(dialog, IDOK);
    HWND box = process.WaitForMessageBox(60000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(program, robot::WindowTextWide(box));
    robot::Press(box, IDOK);
    DWORD code = 99;
    EXPECT_TRUE(robot::RunToEnd(process, &code));
    EXPECT_EQ(0u, code);

    // The installed copies bear names the code page spells, the settings file the program's.
    const std::string target = ProposedFolder(kApp);
    std::string command = UninstallCommand(kApp);
    ASSERT_EQ(0u, command.find("\"" + target)) << command;
    std::string installed = command.substr(target.size() + 1, command.rfind('"') - target.size() - 1);
    EXPECT_EQ(std::string::npos, installed.find('?')) << installed;
    std::string stem = installed.substr(0, installed.rfind('.'));
    ExpectInstalledAndUninstalled(installed, stem + ".INF");

    ASSERT_TRUE(process.StartWide(folder + program + L".exe", L"s", folder));
    EXPECT_EQ(0u, FinishRun(process, true));
    EXPECT_EQ("mail program", ReadFileBytes(target + "Mail.exe"));
}

}  // namespace

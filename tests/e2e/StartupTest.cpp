// Start-up of the real program: modes, the uninstall confirmation and the folder proposal.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "links/LinkTestSupport.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kUninstallEntry = std::string(kUninstallKey) + "\\StartupTestApp";
const char kSettings[] = "[Settings]\nAppTitle=StartupTestApp\nVender=Pub\nProduct=Startup Test\n";

std::string ConfirmText() {
    return IsJapaneseCodePage() ? Ansi("アンインストールを実行します。宜しいですか？")
                                : "This will uninstall the program.\nIs it OK to continue?";
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(HKEY_LOCAL_MACHINE, kUninstallEntry, ProgramUnderTestView()); }
    void TearDown() override { DeleteRegTree(HKEY_LOCAL_MACHINE, kUninstallEntry, ProgramUnderTestView()); }

    // Starts the program and returns the setup dialog, or fails the test.
    HWND OpenDialog(const std::string& arguments) {
        EXPECT_TRUE(process.Start(app.setupExe, arguments, app.folder));
        HWND dialog = process.WaitForDialog("Setup");
        EXPECT_NE(nullptr, dialog) << "no setup dialog for '" << arguments << "'";
        return dialog;
    }
    void CancelDialog(HWND dialog) {
        robot::Press(dialog, IDCANCEL);
        DWORD code = 0;
        EXPECT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(1u, code);
    }

    TempFolder dir{"startup"};
    FixtureApp app = MakeFixtureApp(dir / "App", kSettings, {});
    robot::Process process;
};

TEST_F(StartupTest, ArgumentsThatAreNotAModeOpenTheInteractiveDialog) {
    for (const char* arguments : {"", "\"u \"", "/u", "-s", "u x", "x"}) {
        HWND dialog = OpenDialog(arguments);
        if (dialog)
            CancelDialog(dialog);
    }
}

TEST_F(StartupTest, UninstallModeAsksFirstAndCancelChangesNothing) {
    PendingRenames pending;  // other tests in this prefix may have scheduled their own
    for (const char* arguments : {"u", "U"}) {
        ASSERT_TRUE(process.Start(app.setupExe, arguments, app.folder));
        HWND box = process.WaitForMessageBox();
        ASSERT_NE(nullptr, box) << arguments;
        robot::MessageBoxInfo info = robot::ReadMessageBox(box);
        EXPECT_EQ("SETUP", info.caption);
        EXPECT_EQ(ConfirmText(), info.text);
        EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), info.buttonIds);
        // The icon is compared on screen: wait until the box has drawn it.
        EXPECT_TRUE(robot::WaitFor([&] { return robot::ShowsSystemIcon(info, IDI_QUESTION); }, 5000));
        EXPECT_FALSE(robot::ShowsSystemIcon(info, IDI_EXCLAMATION));
        robot::Press(box, IDCANCEL);
        DWORD code = 0;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(1u, code);
        EXPECT_TRUE(PathExists(app.setupExe));
        EXPECT_TRUE(PathExists(app.settings));
        EXPECT_EQ(std::vector<std::string>{}, pending.AddedDeletionsIn(app.folder));
    }
}

// "u" without a settings file looks for an install record or entry instead, and says when there
// is none (e2e_install_record).
TEST_F(StartupTest, WithoutSettingsNothingIsShownEvenForUninstall) {
    struct Case { const char* settings; const char* arguments; } cases[] = {
        {nullptr, ""}, {nullptr, "s"}, {"[Settings]\nAppTitle=\nVender=Pub\n", "u"},
        {"[Settings]\nVender=Pub\n", ""},
    };
    for (const auto& c : cases) {
        if (c.settings)
            WriteFileBytes(app.settings, c.settings);
        else
            DeleteFileA(app.settings.c_str());
        ASSERT_TRUE(process.Start(app.setupExe, c.arguments, app.folder));
        bool sawWindow = true;
        DWORD code = 0;
        ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code)) << c.arguments;
        EXPECT_FALSE(sawWindow) << c.arguments << " " << process.FirstVisibleWindow();
        EXPECT_EQ(4u, code) << c.arguments;  // a broken package, not a cancel
    }
}

// Points TEMP and TMP, and so the run's log, at a folder of the test while it lives.
class LogFolder {
public:
    explicit LogFolder(const std::string& folder) : m_folder(folder) {
        for (const char* name : {"TEMP", "TMP"}) {
            m_saved.push_back(Env(name));
            SetEnvironmentVariableA(name, folder.c_str());
        }
    }
    ~LogFolder() {
        const char* names[] = {"TEMP", "TMP"};
        for (size_t i = 0; i < m_saved.size(); ++i)
            SetEnvironmentVariableA(names[i], m_saved[i].empty() ? nullptr : m_saved[i].c_str());
    }
    // Empties the folder before a run.
    void Clear() const {
        RemoveTree(m_folder);
        MakeDirs(m_folder);
    }
    // The one log a run left there.
    std::string OnlyLog() const {
        std::vector<std::string> logs;
        for (const std::string& name : ListFolder(m_folder))
            if (name.compare(0, 6, "Setup ") == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0)
                logs.push_back(name);
        EXPECT_EQ(1u, logs.size()) << m_folder;
        return logs.empty() ? "" : ReadFileBytes(m_folder + logs[0]);
    }

private:
    std::string m_folder;
    std::vector<std::string> m_saved;
};

TEST_F(StartupTest, NamesThatAreNotOnePlainNameAreABrokenPackage) {
    std::string programFiles = ProgramUnderTestProgramFiles();
    // The longest AppTitle whose default folder still fits: programFiles + "Pub\" + title + "\".
    int fitting = MAX_PATH - 1 - static_cast<int>(programFiles.size() + 5);
    const std::string refused = ", which Windows refuses in file names: ";
    const std::string dots = " is only dots and blanks: ";
    const std::string tooLong = " is longer than 255 characters: ";
    // why: what the run's log says after "broken package: ".
    struct Case { std::string appTitle, vender, why; } cases[] = {
        {"..\\..\\users\\Public\\Documents", "Pub", "AppTitle holds '\\'" + refused + "..\\..\\users"},
        {"A/B", "Pub", "AppTitle holds '/'" + refused + "A/B"}, {"A\\B", "Pub", "AppTitle holds '\\'" + refused},
        {".", "Pub", "AppTitle" + dots + "."}, {"..", "Pub", "AppTitle" + dots + ".."},
        {"...", "Pub", "AppTitle" + dots + "..."},
        {" ", "Pub", "AppTitle is empty"},  // the profile reader drops the blank
        {"C:App", "Pub", "AppTitle holds ':'" + refused + "C:App"},
        {"\\\\srv\\share", "Pub", "AppTitle holds '\\'" + refused},
        {"//srv/share", "Pub", "AppTitle holds '/'" + refused}, {"App", "..", "Vender" + dots + ".."},
        {"App", "..\\..", "Vender holds '\\'" + refused}, {"App", "C:", "Vender holds ':'" + refused + "C:"},
        {"App", "P/Q", "Vender holds '/'" + refused + "P/Q"},
        {std::string(256, 'a'), "", "AppTitle" + tooLong + std::string(256, 'a')},
        {"App", std::string(256, 'v'), "Vender" + tooLong},
        {std::string(fitting + 1, 'f'), "Pub", "the default folder is 260 characters or longer: " + programFiles},
        {std::string(300, 't'), std::string(300, 'v'), "AppTitle" + tooLong},
        {std::string(40000, 'x'), std::string(40000, 'y'), "AppTitle" + tooLong},
        // Wildcards and the other characters no file name may hold, in either name.
        {"A*B", "Pub", "AppTitle holds '*'" + refused + "A*B"}, {"A?B", "Pub", "AppTitle holds '?'" + refused + "A?B"},
        {"A|B", "Pub", "AppTitle holds '|'" + refused + "A|B"}, {"A<B", "Pub", "AppTitle holds '<'" + refused + "A<B"},
        {"A>B", "Pub", "AppTitle holds '>'" + refused + "A>B"},
        {"A\"B", "Pub", "AppTitle holds '\"'" + refused + "A\"B"},
        {"A:B", "Pub", "AppTitle holds ':'" + refused + "A:B"},
        {"A\tB", "Pub", "AppTitle holds a tab" + refused + "A\tB"},
        {"App", "P*b", "Vender holds '*'" + refused + "P*b"}, {"App", "P?b", "Vender holds '?'" + refused + "P?b"},
        {"App", "P|b", "Vender holds '|'" + refused + "P|b"}, {"App", "P<b", "Vender holds '<'" + refused + "P<b"},
        {"App", "P>b", "Vender holds '>'" + refused + "P>b"},
        {"App", "P\"b", "Vender holds '\"'" + refused + "P\"b"},
        {"App", "P:b", "Vender holds ':'" + refused + "P:b"},
        {"App", "P\tb", "Vender holds a tab" + refused + "P\tb"},
    };
    // Each case in a folder of its own. They run one after another: a start while another
    // runs ends with 1618 before it reads its settings.
    std::vector<FixtureApp> apps;
    for (const auto& c : cases)
        apps.push_back(MakeFixtureApp(dir / ("Broken" + std::to_string(apps.size())),
                                      "[Settings]\nAppTitle=" + c.appTitle + "\nVender=" + c.vender +
                                          "\nProduct=Broken\nClient=Mail\nUninstMessage=Bye\n",
                                      {}));
    auto label = [&](size_t i) { return cases[i].appTitle.substr(0, 40) + " / " + cases[i].vender.substr(0, 40); };
    const std::vector<std::string> programFilesBefore = ListFolder(programFiles);
    LogFolder logs(dir / "Temp\\");
    for (const char* arguments : {"s", "", "u"}) {
        for (size_t i = 0; i < apps.size(); ++i) {
            logs.Clear();
            robot::Process run;
            ASSERT_TRUE(run.Start(apps[i].setupExe, arguments, apps[i].folder));
            bool sawWindow = true;
            DWORD code = 0;
            ASSERT_TRUE(run.WatchUntilExit(&sawWindow, &code)) << label(i) << " " << arguments;
            EXPECT_FALSE(sawWindow) << label(i) << " " << arguments << " " << run.FirstVisibleWindow();
            EXPECT_EQ(4u, code) << label(i) << " " << arguments;
            EXPECT_TRUE(PathExists(apps[i].setupExe)) << label(i);
            EXPECT_TRUE(PathExists(apps[i].settings)) << label(i);
            // The log says which name and why, and the run never got as far as a folder's journal.
            std::string log = logs.OnlyLog();
            EXPECT_NE(std::string::npos, log.find("broken package: " + cases[i].why))
                << label(i) << " " << arguments << "\n" << log.substr(0, 2000);
            EXPECT_EQ(std::string::npos, log.find("journal")) << label(i) << " " << arguments << "\n" << log;
        }
    }
    EXPECT_EQ(programFilesBefore, ListFolder(programFiles));
    EXPECT_EQ(std::vector<std::string>{}, ListFolder(programFiles + "Pub"));
    EXPECT_FALSE(PathExists("C:\\users\\Public\\Documents\\SETUP.EXE"));
    for (size_t i = 0; i < apps.size(); ++i) {
        const Case& c = cases[i];
        std::string entry = std::string(kUninstallKey) + "\\" + c.appTitle;
        if (c.appTitle.find('\\') == std::string::npos && c.appTitle.size() < 256) {
            EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, entry, ProgramUnderTestView())) << label(i);
        }
    }
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Broken", ProgramUnderTestView()));
    // A long name whose folder fits is installed; in code page 932 so are names whose
    // double-byte characters end in the bytes of '|' and the backslash (ポ 0x83 0x7C, 表 0x95 0x5C).
    struct Installed { std::string appTitle, vender; };
    std::vector<Installed> installed = {{std::string(200, 'f'), "Pub"}};
    if (IsJapaneseCodePage())
        installed.push_back({"\x83\x7C\x95\x5C Mail", "\x83\x7C Pub"});
    for (const Installed& name : installed) {
        WriteFileBytes(app.settings, "[Settings]\nAppTitle=" + name.appTitle + "\nVender=" + name.vender + "\n");
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(0u, code) << name.appTitle;
        EXPECT_TRUE(PathExists(programFiles + name.vender + "\\" + name.appTitle + "\\SETUP.EXE")) << name.appTitle;
        RemoveTree(programFiles + name.vender);
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + name.appTitle, ProgramUnderTestView());
    }
}

TEST_F(StartupTest, UnquotedCommandLineWithBlanksReachesUninstallMode) {
    TempFolder blank{"with blank"};
    FixtureApp spaced = MakeFixtureApp(blank / "Pub App", kSettings, {});
    ASSERT_NE(std::string::npos, spaced.setupExe.find(' '));
    // Exactly as the list of installed programs runs a stored, unquoted command.
    ASSERT_TRUE(process.StartVerbatim(spaced.setupExe, spaced.setupExe + " u", spaced.folder));
    HWND box = process.WaitForMessageBox();
    ASSERT_NE(nullptr, box) << "no confirmation: the command did not reach uninstall mode";
    EXPECT_EQ(ConfirmText(), robot::ReadMessageBox(box).text);
    robot::Press(box, IDCANCEL);
    DWORD code = 0;
    EXPECT_TRUE(process.WaitForExit(&code));
}

TEST_F(StartupTest, ProposesProgramFilesVenderAndAppTitle) {
    std::string programFiles = ProgramUnderTestProgramFiles();
    ASSERT_FALSE(programFiles.empty());
    struct Case { const char* settings; std::string expected; } cases[] = {
        {kSettings, programFiles + "Pub\\StartupTestApp\\"},
        {"[Settings]\nAppTitle=StartupTestApp\n", programFiles + "\\StartupTestApp\\"},
    };
    for (const auto& c : cases) {
        WriteFileBytes(app.settings, c.settings);
        HWND dialog = OpenDialog("");
        if (!dialog)
            continue;
        EXPECT_EQ(c.expected, robot::ControlText(dialog, 1001));
        CancelDialog(dialog);
    }
}

TEST_F(StartupTest, ProposesTheFolderOfAnEarlierInstall) {
    std::string programFiles = ProgramUnderTestProgramFiles();
    struct Case { std::string uninstallString; std::string expected; } cases[] = {
        {"D:\\Apps\\Mail\\SETUP.EXE u", "D:\\Apps\\Mail\\"},
        // The quoted form, as the install writes it, proposes the folder without the quotation mark.
        {"\"D:\\Apps\\Mail\\SETUP.EXE\" u", "D:\\Apps\\Mail\\"},
        {"\"D:\\My Apps\\Mail\\SETUP.EXE\" u", "D:\\My Apps\\Mail\\"},
        {"\"D:\\Apps\\Mail\\SETUP.EXE", "D:\\Apps\\Mail\\"},
        {"\"SETUP.EXE\" u", programFiles + "Pub\\StartupTestApp\\"},
        {"SETUP.EXE u", programFiles + "Pub\\StartupTestApp\\"},
        {"", programFiles + "Pub\\StartupTestApp\\"},
        {"D:\\" + std::string(1030, 'x') + "\\SETUP.EXE u", programFiles + "Pub\\StartupTestApp\\"},
    };
    for (const auto& c : cases) {
        WriteRegString(HKEY_LOCAL_MACHINE, kUninstallEntry, "UninstallString", c.uninstallString,
                       ProgramUnderTestView());
        HWND dialog = OpenDialog("");
        if (!dialog)
            continue;
        EXPECT_EQ(c.expected, robot::ControlText(dialog, 1001)) << c.uninstallString;
        CancelDialog(dialog);
    }
}

TEST_F(StartupTest, WithoutTheShellsFolderProposesTheProcesssProgramFiles) {
    // With the user's desktop unresolvable the shell gives no program-files folder either; the
    // program then takes the one Windows gives the process, "Program Files (x86)" for a 32-bit
    // program on 64-bit Windows, and not a folder built from the Windows drive.
    std::string programFiles = ProgramUnderTestProgramFiles();
    ASSERT_FALSE(programFiles.empty());
    links_test::UnresolvableFolder desktop(HKEY_CURRENT_USER, "Desktop");
    WriteFileBytes(app.settings, kSettings);
    HWND dialog = OpenDialog("");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(programFiles + "Pub\\StartupTestApp\\", robot::ControlText(dialog, 1001));
    CancelDialog(dialog);
}

}  // namespace

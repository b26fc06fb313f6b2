// A folder typed or pasted into the setup dialog, in its wide form as a user on any system can
// enter it (an ANSI robot cannot): the install lands in exactly that folder, or a box names it
// and nothing is installed. Never a look-alike folder, never a '?' folder, never silence.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <algorithm>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/WidePaths.h"

using namespace e2e_runs;

namespace {

const wchar_t kHangul[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568";  // "inbox"
const wchar_t kBestFit[] = L"\u0141\u00F3d\u017A";             // Łódź: code page 1252 would make "Lódz" of it

bool SpelledExactly(const std::wstring& text) {
    BOOL lossy = FALSE;
    char ansi[MAX_PATH * 2] = "";
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, ansi, sizeof(ansi), NULL, &lossy);
    return length > 0 && !lossy;
}

// Whether a folder of this name gets a short name the code page spells: short names differ
// between systems, so each case asks the system before it says what the install must do.
bool HasSpelledShortName(const std::wstring& parent, const std::wstring& name) {
    const std::wstring probe = parent + L"probe\\";
    MakeDirsWide(probe + name);
    std::string spelled = ShortName(probe + name);
    bool usable = !spelled.empty() && spelled.find('?') == std::string::npos && SpelledExactly(Wide(spelled)) &&
                  Wide(spelled) != name;
    RemoveTreeWide(probe);
    return usable;
}

class TypedFolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
    }

    const std::string kApp = "TypedFolderApp";
    TempFolder source{"typed-source"};
    TempFolder dir{"typed"};
    FixtureApp app = MakeApp(source, kApp);
    robot::Process process;
};

TEST_F(TypedFolderTest, InstallLandsInTheFolderTypedOrABoxNamesIt) {
    const std::wstring parent = Wide(dir.Path());
    WriteFileBytes(dir / "blocker", "a file where a folder would go");
    // Another product's folder whose name looks like one typed below.
    MakeDirs(dir / "Cafe");
    WriteFileBytes(dir / "Cafe\\Other.exe", "another product");
    struct Case {
        std::wstring name;  // the folder typed below the test folder, with "App" below it
        bool blocked;       // lies below a file: it cannot be made
    } cases[] = {
        {kHangul, false},
        {kBestFit, false},
        {L"Caf\u00E9", false},  // "Cafe" in a code page without the accented letter
        {L"Plain Folder", false},
        {std::wstring(L"blocker\\") + kHangul, true},
    };
    for (const Case& c : cases) {
        const std::wstring typed = parent + c.name + L"\\App";
        SCOPED_TRACE(AnsiOf(typed));
        bool exact = SpelledExactly(c.name);
        bool lands = !c.blocked && (exact || HasSpelledShortName(parent, c.name));
        printf("%s: %s\n", AnsiOf(c.name).c_str(), lands ? "installs into it" : "a box names it");

        ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog(chooser::SetupCaption());
        ASSERT_NE(nullptr, dialog);
        robot::SetControlTextWide(dialog, 1001, typed);
        robot::Press(dialog, IDOK);

        if (lands) {
            DWORD code = 99;
            EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 30000));
            EXPECT_EQ(0u, code);
            for (const wchar_t* file : {L"\\Mail.exe", L"\\doc\\Help.txt", L"\\Mail.ini", L"\\SETUP.EXE"})
                EXPECT_TRUE(ExistsWide(typed + file)) << AnsiOf(file);
            // Only the folder typed was made: no look-alike, no '?' folder beside it.
            std::vector<std::wstring> expected = {c.name, L"Cafe", L"blocker"};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, ListFolderWide(parent));
            // The entry names the folder by a path that leads to it.
            std::string spelled = dir.Path() + (exact ? AnsiOf(c.name) : ShortName(parent + c.name)) + "\\App\\";
            EXPECT_EQ("\"" + spelled + "SETUP.EXE\" u", UninstallCommand(kApp));
            RunStoredUninstall(kApp);
            EXPECT_FALSE(ExistsWide(typed + L"\\Mail.exe"));
            EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
            EXPECT_EQ(std::vector<std::string>{"Other.exe"}, ListFolder(dir / "Cafe"));
            RemoveTreeWide(parent + c.name);
            continue;
        }
        // A box names the folder as typed; the dialog stays open with the text as typed.
        HWND box = process.WaitForMessageBox(30000);
        ASSERT_NE(nullptr, box);
        std::wstring text = robot::WindowTextWide(GetDlgItem(box, 0xFFFF));
        EXPECT_NE(std::wstring::npos, text.find(typed)) << AnsiOf(text);
        robot::Press(box, IDOK);
        ASSERT_TRUE(robot::WaitUntilGone(box));
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_TRUE(robot::IsVisible(dialog, 1001));
        EXPECT_EQ(typed, robot::WindowTextWide(GetDlgItem(dialog, 1001)));
        robot::Press(dialog, IDCANCEL);
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code));
        EXPECT_EQ(1u, code);
        EXPECT_EQ((std::vector<std::wstring>{L"Cafe", L"blocker"}), ListFolderWide(parent));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    }
}

}  // namespace

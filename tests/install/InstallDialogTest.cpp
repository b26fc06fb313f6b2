// The setup dialog of the real program, driven like a user would.
#include <gtest/gtest.h>
#include <vector>
#include "install/InstallFixture.h"
#include <commctrl.h>

using namespace install_fixture;

namespace {

// Drives the setup program from outside, as a separate process: every test starts it through Open,
// sets control texts and presses buttons, then looks at windows, files, registry values or the
// exit code. One process object serves a whole test, so a test that opens the dialog again first
// brings the earlier run to its end. FinishInstall carries a run from OK to its exit, while tests
// about failures handle the windows themselves. SetupTemplate holds the expected controls for the
// geometry test, which compares them by position in the list.
struct ControlTemplate {
    int id;
    const char* windowClass;
    std::string text;
    int x, y, width, height;
    bool visible;
};

// Template 102 in the language of the running system.
std::vector<ControlTemplate> SetupTemplate() {
    // Row order matters: the geometry test pairs row n with the dialog's nth child window.
    // Coordinates are dialog units, not pixels. Rows 1001 and 1003 cover nearly the same area,
    // which is why only one of them starts visible.
    if (IsJapaneseCodePage())
        return {
            {1001, "Edit", "", 11, 66, 197, 13, true},
            {1002, "Button", Ansi("参照(&B)..."), 159, 83, 48, 13, true},
            {-1, "Button", "", 7, 55, 205, 46, true},
            {1004, "Button", Ansi("Windowsの「スタート」メニューに登録する(&S)"), 9, 105, 156, 10, true},
            {1007, "Button", Ansi("Windowsの「送る」メニューに登録する(&T)"), 9, 119, 156, 10, true},
            {1005, "Button", Ansi("デスクトップにショートカットを作成する(&D)"), 9, 133, 149, 10, true},
            {1006, "Button", Ansi("すべてのユーザーのメニューとデスクトップに作成（&A) "), 22, 166, 174, 10, true},
            {IDOK, "Button", "OK", 109, 197, 50, 14, true},
            {IDCANCEL, "Button", Ansi("キャンセル"), 162, 197, 50, 14, true},
            {-1, "Static",
             Ansi("このプログラムは、以下のフォルダにセットアップされます。\n他のフォルダにセットアップしたい場合は、"
                  "適宜変更して下さい。\n\n（※インストールには、このPCに対する管理者権限が必要です。）"),
             11, 12, 198, 46, true},
            {1003, "msctls_progress32", "Progress1", 12, 66, 196, 13, false},
            {-1, "Static",
             Ansi("※すでにあるショートカットを上書きしたくない場合は、これらのオプションをOFFにしてください。"), 20,
             146, 192, 20, true},
        };
    // Texts are compared for equality, so spelling, ampersands and line breaks must match the
    // program's resource exactly.
    return {
        {1001, "Edit", "", 11, 65, 197, 14, true},
        {1002, "Button", "&Browse...", 159, 84, 48, 13, true},
        {-1, "Button", "", 7, 55, 205, 46, true},
        {1004, "Button", "Add to \"&Start\" menu.", 9, 105, 182, 11, true},
        {1007, "Button", "Add to \"Send &To\" menu.", 9, 117, 182, 9, true},
        {1005, "Button", "Create a shortcut on the &desktop", 9, 128, 174, 11, true},
        {1006, "Button", "Create shortcuts for &all users", 25, 161, 108, 10, true},
        {IDOK, "Button", "OK", 109, 180, 50, 14, true},
        {IDCANCEL, "Button", "Cancel", 162, 180, 50, 14, true},
        {-1, "Static",
         "This program will be installed to the following directory.\nIf you want to install to other directory, "
         "specify the path in the text box.\n\n( You need an Administrator priviledge for this computer to install "
         "the program.)",
         11, 10, 195, 48, true},
        {1003, "msctls_progress32", "Progress1", 12, 66, 196, 13, false},
        {-1, "Static", "* If you do not want to overwrite existing shortcuts, uncheck these options.", 22, 141, 184,
         19, true},
    };
}

// Reads the control's own style bit. IsWindowVisible would also depend on the parent being shown.
// A control that does not exist counts as not visible, because the style read from a null window
// is 0.
bool StyleVisible(HWND dialog, int id) { return GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE; }

class InstallDialogTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(kApp); }
    void TearDown() override {
        // Must come before the clean-up: some tests end with the dialog still open, and a running
        // setup could hold or write the things being removed.
        process.Kill();
        CleanUp(kApp);
        RemoveTree(CommonDesktopShortcut());
    }
    // Uses EXPECT because the ASSERT macros need a function returning void. The result can
    // therefore be null, and each caller asserts on it before going on.
    HWND Open() {
        EXPECT_TRUE(process.Start(app.setupExe, "", app.folder));
        HWND dialog = process.WaitForDialog("Setup");
        EXPECT_NE(nullptr, dialog);
        return dialog;
    }
    std::string CommonDesktopShortcut() {
        return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + kApp + " Product.lnk";
    }
    // After OK: waits for the end of the install, dismissing the completion message if one comes.
    DWORD FinishInstall(HWND dialog, int* position = nullptr, int* upper = nullptr) {
        // A value no test expects (they use 0, 1 and 3), so a wait that fails cannot look like a
        // real exit code.
        DWORD code = 99;
        // The condition turns true only when the process has ended. A message box is confirmed on
        // the way and polling goes on, so several boxes in a row are handled too.
        robot::WaitFor([&] {
            if (!process.Running())
                return true;
            HWND box = NULL;
            for (HWND window : process.Windows())
                if (robot::IsMessageBox(window))
                    box = window;
            if (!box)
                return false;
            // The progress bar has to be read while the box is still open, since confirming it
            // lets the program end and the dialog disappear. A caller that passes position must
            // pass upper as well; only the first is tested.
            if (position) {
                *position = static_cast<int>(SendMessageA(GetDlgItem(dialog, 1003), PBM_GETPOS, 0, 0));
                *upper = static_cast<int>(SendMessageA(GetDlgItem(dialog, 1003), PBM_GETRANGE, FALSE, 0));
                EXPECT_FALSE(StyleVisible(dialog, 1001));
                EXPECT_TRUE(StyleVisible(dialog, 1003));
                // The lambda captures the parameter by reference, so clearing it lasts across
                // polls and the readings come from the first box only.
                position = nullptr;
            }
            robot::Press(box, IDOK);
            return false;
        }, 60000);
        EXPECT_TRUE(process.WaitForExit(&code, 10000));
        return code;
    }

    const std::string kApp = "DialogTestApp";
    TempFolder dir{"dialog"};
    // Members are initialised in declaration order, and this one uses dir and kApp, so it has to
    // stay below both.
    FixtureApp app = MakeApp(dir, kApp);
    robot::Process process;
};

TEST_F(InstallDialogTest, OpensWithTheProposalAndDefaultOptions) {
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(ProposedFolder(kApp), robot::ControlText(dialog, 1001));
    // 1006 is expected off on the assumption that the product shortcut is not on the common
    // desktop; the next test shows that a file there turns it on.
    struct Case { int id; bool checked; } cases[] = {{1004, true}, {1007, true}, {1005, true}, {1006, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.checked, robot::IsChecked(dialog, c.id)) << c.id;
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetDlgItem(dialog, 1001), robot::FocusedWindow(dialog));
}

TEST_F(InstallDialogTest, AllUsersStartsOnWhenTheProductShortcutIsOnTheCommonDesktop) {
    struct Case { bool asFolder; bool expected; } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        // The earlier case leaves a file under this name, which would keep the folder of the next
        // case from being created.
        RemoveTree(CommonDesktopShortcut());
        if (c.asFolder)
            MakeDirs(CommonDesktopShortcut());
        else
            WriteFileBytes(CommonDesktopShortcut(), "shortcut");
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(c.expected, robot::IsChecked(dialog, 1006)) << (c.asFolder ? "folder" : "file");
        robot::Press(dialog, IDCANCEL);
        // The run must be over before the next Open starts the same process object again.
        process.WaitForExit(nullptr);
    }
}

// Returning FALSE leaves each message to the default dialog handling, which is enough for a window
// used only for measuring.
INT_PTR CALLBACK PassiveDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(InstallDialogTest, TemplateTextsAndGeometry) {
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Setup", robot::WindowText(dialog));
    // The same template created here gives the dialog units in the program's font.
    HMODULE module = LoadLibraryExA(SetupExe().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    // The template contains a progress bar, whose window class must be registered before the
    // reference dialog can be created from it.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HWND reference = CreateDialogParamA(module, MAKEINTRESOURCEA(102), NULL, PassiveDialog, 0);
    ASSERT_NE(nullptr, reference);
    ShowWindow(reference, SW_HIDE);

    RECT client;
    GetClientRect(dialog, &client);
    // Client size in dialog units. MapDialogRect scales widths by a quarter of the font's base
    // width and heights by an eighth of its base height: with a base of 6 by 13, 219 by 201
    // becomes 329 by 327 pixels.
    RECT size = {0, 0, 219, IsJapaneseCodePage() ? 218 : 201};
    MapDialogRect(reference, &size);
    EXPECT_EQ(size.right, client.right);
    EXPECT_EQ(size.bottom, client.bottom);

    std::vector<ControlTemplate> template102 = SetupTemplate();
    size_t index = 0;
    // Walks the children in z-order, which for a fresh dialog is the order of the template.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        ASSERT_LT(index, template102.size());
        const ControlTemplate& control = template102[index];
        // An id of -1 may come back as 65535 from a 16-bit template field; the cast to short makes
        // it -1 again.
        EXPECT_EQ(control.id, static_cast<int>(static_cast<short>(GetDlgCtrlID(child)))) << index;
        EXPECT_EQ(control.windowClass, robot::WindowClass(child)) << control.id;
        // The folder box is left out because the program fills it with the proposed folder.
        if (control.id != 1001) {
            EXPECT_EQ(control.text, robot::WindowText(child)) << control.id;
        }
        EXPECT_EQ(control.visible, (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0) << control.id;
        // Position and size are converted separately, as the dialog manager does.
        RECT origin = {control.x, control.y, 0, 0}, extent = {0, 0, control.width, control.height};
        MapDialogRect(reference, &origin);
        MapDialogRect(reference, &extent);
        // Rounding makes the difference: with a base width of 6, x 11 gives 17 and width 197 gives
        // 296, so the right edge is 313, while converting 11 + 197 = 208 in one go would give 312.
        RECT expected = {origin.left, origin.top, origin.left + extent.right, origin.top + extent.bottom};
        RECT actual;
        GetWindowRect(child, &actual);
        // GetWindowRect answers in screen coordinates; the rectangle's two corners are mapped as
        // two points into the dialog's client area.
        MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(expected.left, actual.left) << control.id << " " << control.text;
        EXPECT_EQ(expected.top, actual.top) << control.id << " " << control.text;
        EXPECT_EQ(expected.right, actual.right) << control.id << " " << control.text;
        EXPECT_EQ(expected.bottom, actual.bottom) << control.id << " " << control.text;
    }
    // Catches missing controls, as the assertion inside the loop catches surplus ones.
    EXPECT_EQ(template102.size(), index);
    DestroyWindow(reference);
    FreeLibrary(module);
}

TEST_F(InstallDialogTest, EditedFolderIsInstalledWithProgressInPlaceOfTheFolderBox) {
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    // Typed without a trailing backslash; in the Japanese pass with a name ending in a 0x5C byte.
    std::string target = dir / (IsJapaneseCodePage() ? "Typed " HYOU : "Typed Folder");
    robot::SetControlText(dialog, 1001, target);
    robot::Press(dialog, IDOK);
    // Stays -1 if no message box appears, so the checks below fail instead of passing on unread
    // values.
    int position = -1, upper = -1;
    EXPECT_EQ(0u, FinishInstall(dialog, &position, &upper));
    ExpectInstalled(target + "\\");
    // Four entries, the settings file and the program.
    EXPECT_EQ(6, upper);
    EXPECT_EQ(6, position);
    EXPECT_EQ(SzBytes("\"" + target + "\\SETUP.EXE\" u"),
              ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", ProgramUnderTestView()).bytes);
}

TEST_F(InstallDialogTest, TypedRelativeFolderBecomesAFullPath) {
    // Start-up makes the program-files folder current; a relative folder starts there.
    std::string programFiles = ProgramUnderTestProgramFiles();
    // Just the letter and colon. Without a backslash after it, a path such as C:RelApp starts at
    // that drive's current folder, not at its root.
    std::string drive = programFiles.substr(0, 2);
    struct Case { std::string typed, full; } cases[] = {
        {"RelApp", programFiles + "RelApp\\"},
        {drive + "RelApp", programFiles + "RelApp\\"},
        {".\\RelApp\\", programFiles + "RelApp\\"},
        {"Rel Pub\\..\\RelApp", programFiles + "RelApp\\"},
        {"..\\RelUp", drive + "\\RelUp\\"},  // the user's choice, even above the start
    };
    for (const auto& c : cases) {
        HWND dialog = Open();
        ASSERT_NE(nullptr, dialog);
        robot::SetControlText(dialog, 1001, c.typed);
        robot::Press(dialog, IDOK);
        EXPECT_EQ(0u, FinishInstall(dialog)) << c.typed;
        ExpectInstalled(c.full);
        std::string command = ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString").bytes;
        EXPECT_NE(std::string::npos, command.find(c.full + "SETUP.EXE")) << c.typed << ": " << command;
        EXPECT_EQ(SzBytes("\"" + c.full + "Mail.exe\",0"),
                  ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "DisplayIcon").bytes) << c.typed;
        EXPECT_EQ(SzBytes(c.full), ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "InstallLocation").bytes)
            << c.typed;
        // These folders lie outside the temporary folder, so they are removed here. Clearing the
        // entry as well keeps the next case from passing on values left by this one.
        RemoveTree(c.full);
        CleanUp(kApp);
    }
}

TEST_F(InstallDialogTest, CancelInstallsNothing) {
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    robot::SetControlText(dialog, 1001, dir / "Never");
    robot::Press(dialog, IDCANCEL);
    DWORD code = 99;
    ASSERT_TRUE(process.WaitForExit(&code));
    // Cancelling has its own exit code, distinct from 0 for a finished install and 3 for a failed
    // one.
    EXPECT_EQ(1u, code);
    EXPECT_FALSE(PathExists(dir / "Never"));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
}

TEST_F(InstallDialogTest, FolderThatCannotBeCreatedCanBeCorrected) {
    // A file cannot have subfolders, so blocker\sub is impossible to create.
    WriteFileBytes(dir / "blocker", "a file");
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    robot::SetControlText(dialog, 1001, dir / "blocker\\sub");
    robot::Press(dialog, IDOK);
    // The folder box comes back for a second try, with the folder as the install took it.
    ASSERT_TRUE(robot::WaitFor([&] {
        // The added backslash matters: the box was filled without it, so the condition cannot hold
        // before the program has dealt with OK.
        return StyleVisible(dialog, 1001) && robot::ControlText(dialog, 1001) == dir / "blocker\\sub\\";
    }));
    EXPECT_FALSE(StyleVisible(dialog, 1003));
    EXPECT_TRUE(IsWindowVisible(dialog));
    robot::SetControlText(dialog, 1001, dir / "Second Try");
    robot::Press(dialog, IDOK);
    EXPECT_EQ(0u, FinishInstall(dialog));
    ExpectInstalled(dir / "Second Try\\");
}

TEST_F(InstallDialogTest, ProgramThatCannotBeCopiedShowsItsNameAndErrorCode) {
    std::string target = dir / "Blocked\\";
    // Copying a file onto an existing folder fails with error 5, access denied, which both boxes
    // must report.
    MakeDirs(target + "Mail.exe");  // a folder in its place
    HWND dialog = Open();
    ASSERT_NE(nullptr, dialog);
    robot::SetControlText(dialog, 1001, target);
    robot::Press(dialog, IDOK);
    // The program's own box at once, then at the end, in place of the completion message,
    // what could not be copied and why.
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        HWND box = process.WaitForWindow([&](HWND w) { return robot::IsMessageBox(w); });
        ASSERT_NE(nullptr, box);
        texts.push_back(robot::ReadMessageBox(box).text);
        robot::Press(box, IDOK);
        // Without this wait the second round could find the first box again and read its text
        // twice.
        ASSERT_TRUE(robot::WaitUntilGone(box));
    }
    EXPECT_NE(std::string::npos, texts[0].find("\n\"Mail.exe\" (errcode:5)")) << texts[0];
    EXPECT_NE(std::string::npos, texts[1].find("\"Mail.exe\" (errcode:5)")) << texts[1];
    if (!IsJapaneseCodePage()) {
        EXPECT_EQ(0u, texts[1].find("Installation failed. Nothing was changed")) << texts[1];
    }
    DWORD code = 99;
    ASSERT_TRUE(process.WaitForExit(&code, 10000));
    EXPECT_EQ(3u, code);
    // Another file of the application must be absent too: one failed copy makes the whole install
    // fail.
    EXPECT_FALSE(PathExists(target + "doc\\Help.txt"));
}

}  // namespace

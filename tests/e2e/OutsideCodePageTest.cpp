// Folders whose names the system's code page cannot spell (Hangul and a symbol lie outside both
// 1252 and 932): the package started from one, the user's shell folders in them, and the chooser
// entering one. Such folders are made and named through the wide calls, as Explorer would.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "chooser/ChooserDriver.h"
#include "e2e/Runs.h"
#include "install/InstallFixture.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "support/WidePaths.h"

using namespace install_fixture;
using namespace e2e_runs;

namespace {

// Runs setup packages end to end where a folder name has no spelling in the system's code page:
// the package's own folder, the install target, the user's shell folders and the folder picked in
// the chooser. The tests make and check these folders through wide calls, and use ShortForm's
// narrow spelling wherever a char path is needed. One fixture holds the process and the
// application title for them all. A second one, derived from it, redirects the user's shell folder
// values in the registry and puts them back afterwards.
const wchar_t kForeignName[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568 \u2709";  // "inbox" and an envelope
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// A value of the user's shell folders, as raw bytes, so that it can be put back exactly.
struct SavedValue {
    // False stands for a value that was not there; WriteUserValue then deletes it instead of
    // writing.
    bool exists = false;
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

// A missing key and a missing value both come back with exists false, so the caller need not tell
// them apart.
SavedValue ReadUserValue(const char* key, const wchar_t* name) {
    SavedValue saved;
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return saved;
    DWORD size = 0;
    // The first query passes no buffer and only yields the size; the second fills the buffer of
    // that size.
    if (RegQueryValueExW(handle, name, NULL, &saved.type, NULL, &size) == ERROR_SUCCESS) {
        saved.bytes.resize(size);
        saved.exists =
            RegQueryValueExW(handle, name, NULL, &saved.type, saved.bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(handle);
    return saved;
}

// Puts back what ReadUserValue saw: a value that existed gets its own type and bytes again, and
// one that was absent is removed, so a test leaves no extra value behind.
void WriteUserValue(const char* key, const wchar_t* name, const SavedValue& value) {
    HKEY handle;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) !=
        ERROR_SUCCESS)
        return;
    if (value.exists)
        RegSetValueExW(handle, name, 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size()));
    else
        RegDeleteValueW(handle, name);
    RegCloseKey(handle);
}

// Builds a value that WriteUserValue can store for a new path. The byte count includes the
// terminating null: a path of 10 characters gives 11 * 2 = 22 bytes.
SavedValue PathValue(const std::wstring& path) {
    SavedValue value;
    value.exists = true;
    value.type = REG_SZ;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(path.c_str());
    value.bytes.assign(bytes, bytes + (path.size() + 1) * sizeof(wchar_t));
    return value;
}

class OutsideCodePageTest : public ::testing::Test {
protected:
    void TearDown() override { CleanUp(kApp); }

    const std::string kApp = "ForeignNamesApp";
    TempFolder dir{"foreign"};
    // Must stay declared after dir, since members are initialised in order of declaration. It ends
    // in a backslash, so file names are appended directly.
    std::wstring foreign = Wide(dir.Path()) + kForeignName + L"\\";
    robot::Process process;
};

TEST_F(OutsideCodePageTest, PackageInSuchAFolderInstallsAndUninstalls) {
    MakeDirsWide(foreign);
    // The folder has to exist before this call, because the system has no short name for a missing
    // one.
    std::string spelled = ShortForm(foreign);
    ASSERT_FALSE(spelled.empty());
    // The package is written through the short name but started below by the long one; both lead
    // to the same folder.
    FixtureApp app = MakeFixtureApp(spelled, Settings(kApp),
                                    {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
    // Each pass ends with an uninstall, so the interactive pass installs afresh.
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "interactive");
        ASSERT_TRUE(process.StartWide(foreign + L"SETUP.EXE", silent ? L"s" : L"", foreign));
        EXPECT_EQ(0u, FinishRun(process, silent));
        ExpectInstalled(ProposedFolder(kApp));
        EXPECT_EQ("\"" + ProposedFolder(kApp) + "SETUP.EXE\" u", UninstallCommand(kApp));
        RunStoredUninstall(kApp);
        EXPECT_FALSE(PathExists(ProposedFolder(kApp) + "Mail.exe"));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
    }
}

// Installed into such a folder (the earlier install's entry names it by its short name), and
// uninstalled from there by its long name after its settings file went: "u" finds its record.
TEST_F(OutsideCodePageTest, InstalledInSuchAFolderUninstallsByItsRecord) {
    const std::wstring target = foreign + L"Installed\\";
    MakeDirsWide(target);
    std::string spelled = ShortForm(target);
    ASSERT_FALSE(spelled.empty());
    // The separator is added only if ShortForm left it out, as SETUP.EXE is appended straight
    // after it.
    if (spelled.back() != '\\')
        spelled += '\\';
    // A silent run has no dialog to type a folder into, so this entry is what steers the install
    // to target.
    WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", "\"" + spelled + "SETUP.EXE\" u",
                   ProgramUnderTestView());
    FixtureApp app = MakeApp(dir, kApp);
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    EXPECT_EQ(0u, FinishRun(process, true));
    EXPECT_TRUE(ExistsWide(target + L"Mail.exe"));
    EXPECT_TRUE(ExistsWide(target + L"SETUP.REC"));
    // The new entry must keep the short spelling, as the long name could not be written in the
    // code page.
    EXPECT_EQ("\"" + spelled + "SETUP.EXE\" u", UninstallCommand(kApp));

    ASSERT_TRUE(DeleteFileW((target + L"SETUP.INF").c_str()));
    ASSERT_TRUE(process.StartWide(target + L"SETUP.EXE", L"u", target));
    DWORD code = 99;
    ASSERT_TRUE(robot::RunToEnd(process, &code));
    EXPECT_EQ(0u, code);
    for (const wchar_t* name : {L"Mail.exe", L"doc\\Help.txt", L"Mail.ini", L"SETUP.REC"})
        EXPECT_FALSE(ExistsWide(target + name)) << ShortForm(target);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView()));
}

// Saves the user's real shell folder values before each test and restores them after it, so a test
// may redirect them freely.
class ForeignUserFoldersTest : public OutsideCodePageTest {
protected:
    void SetUp() override {
        // Six values are saved, name by name and key by key: Desktop takes indexes 0 and 1, SendTo
        // 2 and 3, Programs 4 and 5. TearDown relies on this order.
        for (const wchar_t* name : kNames)
            for (const char* key : {kShellFolders, kUserShellFolders})
                saved.push_back(ReadUserValue(key, name));
    }
    void TearDown() override {
        size_t i = 0;
        for (const wchar_t* name : kNames)
            for (const char* key : {kShellFolders, kUserShellFolders})
                WriteUserValue(key, name, saved[i++]);
        // This override hides the base's TearDown, so the application's clean-up has to be called
        // explicitly.
        OutsideCodePageTest::TearDown();
    }
    // Moves the user's folder name into folder (made when make is set) in both keys.
    void PointUserFolder(const wchar_t* name, const std::wstring& folder, bool make) {
        if (make)
            MakeDirsWide(folder);
        for (const char* key : {kShellFolders, kUserShellFolders})
            WriteUserValue(key, name, PathValue(folder));
    }

    const std::vector<const wchar_t*> kNames = {L"Desktop", L"SendTo", L"Programs"};
    std::vector<SavedValue> saved;
    // Asks for a SendTo link and one group item. The product name becomes the link and group name,
    // and the text after ">" names the item's link.
    std::string settings = "[Settings]\nAppTitle=" + kApp +
                           "\nVender=Install Tests\nProduct=Foreign Mail\nSendTo=1\nUninstMessage=Bye\n"
                           "[Files]\nFile0=Mail.exe\n[Group]\nItem0=Mail.exe>Read Mail\n";
    FixtureApp app = MakeFixtureApp(dir / "App", settings, {{"Mail.exe", "mail program"}});
};

TEST_F(ForeignUserFoldersTest, ShortcutsGoWhereTheFoldersAreAndTheUninstallFindsThem) {
    const std::wstring desktop = foreign + L"Desktop\\";
    const std::wstring sendTo = foreign + L"SendTo\\";
    const std::wstring programs = foreign + L"Programs\\";
    PointUserFolder(L"Desktop", desktop, true);
    PointUserFolder(L"SendTo", sendTo, true);
    PointUserFolder(L"Programs", programs, true);
    const std::wstring links[] = {desktop + L"Foreign Mail.lnk", sendTo + L"Foreign Mail.lnk",
                                  programs + L"Foreign Mail\\Read Mail.lnk"};
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "interactive");
        ASSERT_TRUE(process.Start(app.setupExe, silent ? "s" : "", app.folder));
        EXPECT_EQ(0u, FinishRun(process, silent));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(ExistsWide(links[i])) << ShortForm(foreign) << " link " << i;
        // Uninstalling within the loop keeps the second pass from finding links left by the first.
        RunStoredUninstall(kApp);
        for (const std::wstring& link : links)
            EXPECT_FALSE(ExistsWide(link)) << ShortForm(foreign);
        // The group's own folder must go as well, not just the link in it.
        EXPECT_FALSE(ExistsWide(programs + L"Foreign Mail"));
    }
}

// A folder that has no spelling the program can use (here: one that does not exist, so the
// system has no short name for it either) is a failure that is told, never a quiet success.
TEST_F(ForeignUserFoldersTest, SendToFolderWithoutAUsableNameIsAFailure) {
    PointUserFolder(L"SendTo", foreign + L"Missing SendTo", false);
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "interactive");
        ASSERT_TRUE(process.Start(app.setupExe, silent ? "s" : "", app.folder));
        std::vector<std::string> boxes;
        // The same code is expected in both modes; only the interactive run also collects boxes to
        // check.
        EXPECT_EQ(3u, FinishRun(process, silent, &boxes));
        if (!silent) {
            ASSERT_FALSE(boxes.empty());
            std::string expected = IsJapaneseCodePage() ? Ansi("このフォルダーは使用できません") : "This folder cannot be used";
            // Position 0 means the box begins with this sentence.
            EXPECT_EQ(0u, boxes[0].find(expected)) << boxes[0];
            // This part of the path is plain ASCII, so it can be matched however the foreign
            // characters before it are shown.
            EXPECT_NE(std::string::npos, boxes[0].find("Missing SendTo")) << boxes[0];
        }
        // The failure does not undo the install: the program file is in place and the stored
        // uninstall command is run on it.
        EXPECT_EQ("mail program", ReadFileBytes(ProposedFolder(kApp) + "Mail.exe"));
        RunStoredUninstall(kApp);
    }
}

TEST_F(OutsideCodePageTest, ChooserEntersSuchAFolderAndTheInstallLandsInIt) {
    using namespace chooser;
    const std::string start = ProgramUnderTestProgramFiles();
    // Lies directly in the programs folder, because the test looks for its line without first
    // moving the chooser elsewhere.
    const std::wstring target = Wide(start) + kForeignName + L"\\";
    MakeDirsWide(target);
    std::string spelled = ShortForm(target);
    ASSERT_FALSE(spelled.empty());
    // The folder's own short name; the folders above it keep their long names.
    if (spelled.back() == '\\')
        spelled.pop_back();
    std::string line = spelled.substr(spelled.rfind('\\') + 1);
    FixtureApp app = MakeApp(dir, kApp);

    ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
    HWND setup = process.WaitForDialog(SetupCaption());
    ASSERT_NE(nullptr, setup);
    robot::Press(setup, kBrowse);
    HWND dialog = process.WaitForDialog(ChooserCaption());
    ASSERT_NE(nullptr, dialog);
    int index = FindLine(dialog, line);
    ASSERT_GE(index, 0) << line;
    DoubleClickLine(dialog, index);
    // Waits until the double click has taken effect, so that Enter accepts the entered folder and
    // not the one before it.
    EXPECT_TRUE(WaitForDirText(dialog, start + line)) << robot::ControlText(dialog, kDirEdit);
    PressEnter(dialog);
    ASSERT_TRUE(robot::WaitUntilGone(dialog));
    // The setup dialog shows the chosen folder with a closing backslash, which the chooser's own
    // text lacks.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ControlText(setup, kFolderEdit) == start + line + "\\"; }, 5000))
        << robot::ControlText(setup, kFolderEdit);

    robot::Press(setup, IDOK);
    DWORD code = 99;
    ASSERT_TRUE(robot::RunToEnd(process, &code));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(ExistsWide(target + L"Mail.exe"));
    EXPECT_TRUE(ExistsWide(target + L"SETUP.EXE"));
    EXPECT_EQ("\"" + start + line + "\\SETUP.EXE\" u", UninstallCommand(kApp));
    RunStoredUninstall(kApp);
    EXPECT_FALSE(ExistsWide(target + L"Mail.exe"));
    // The target is outside the temporary folder, so the test removes it itself.
    RemoveTreeWide(target);
}

}  // namespace

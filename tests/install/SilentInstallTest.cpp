// The silent install of the real program: no window, a complete install, a meaningful exit code.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "install/InstallFixture.h"
#include "uninstall/PendingRenames.h"

using namespace install_fixture;

namespace {

// The ANSI form of a UTF-8 text; false when the code page cannot spell it whole.
bool Spell(const char* utf8, std::string& ansi) {
    wchar_t wide[MAX_PATH];
    char buffer[2 * MAX_PATH];
    BOOL usedDefault = FALSE;
    if (!MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, MAX_PATH) ||
        !WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, buffer, sizeof(buffer), NULL, &usedDefault) ||
        usedDefault)
        return false;
    ansi = buffer;
    return true;
}

class SilentInstallTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(kApp); }
    void TearDown() override { CleanUp(kApp); }
    const std::string kApp = "SilentTestApp";
    TempFolder dir{"silent"};
    FixtureApp app = MakeApp(dir, kApp);
    robot::Process process;
};

TEST_F(SilentInstallTest, NoWindowAndACompleteInstall) {
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    bool sawWindow = true;
    DWORD code = 99;
    ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
    EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
    EXPECT_EQ(0u, code);
    ExpectInstalled(ProposedFolder(kApp));
    EXPECT_EQ(SzBytes("\"" + ProposedFolder(kApp) + "SETUP.EXE\" u"),
              ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", ProgramUnderTestView()).bytes);
}

// The installed copy run again proposes its own folder: every file is its own target.
TEST_F(SilentInstallTest, InstalledCopyRunAgainEndsByItself) {
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    DWORD code = 99;
    ASSERT_TRUE(process.WaitForExit(&code, 60000));
    ASSERT_EQ(0u, code);
    std::string target = ProposedFolder(kApp);
    ASSERT_TRUE(process.Start(target + "SETUP.EXE", "s", target));
    bool sawWindow = true;
    code = 99;
    ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << "the installed copy did not end";
    EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
    EXPECT_EQ(0u, code);
    ExpectInstalled(target);
}

TEST_F(SilentInstallTest, FolderThatCannotBeCreatedEndsTheRun) {
    // An earlier install's folder now lies below a file.
    WriteFileBytes(dir / "blocker", "a file");
    WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString", dir / "blocker\\sub\\SETUP.EXE u",
                   ProgramUnderTestView());
    ASSERT_TRUE(process.Start(app.setupExe, "S", app.folder));
    bool sawWindow = true;
    DWORD code = 99;
    ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << "the hidden run did not end";
    EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
    EXPECT_EQ(2u, code);
    EXPECT_FALSE(PathExists(dir / "blocker\\sub"));
}

// Nobody is there to answer a box: a failed run shows nothing and ends with 3. A file that
// cannot be placed takes the whole run back; a shortcut that cannot be written leaves the
// installed files and the entry.
TEST_F(SilentInstallTest, FailuresShowNothingAndEndWith3) {
    struct Case {
        const char* what;
        std::function<void(const std::string& target)> arrange;
        bool undone;
        const char* entry = "File4=Extra.dat\n";
        bool leavesNothing = false;  // a first install whose folder the run made: no folder, no journal
    } cases[] = {
        {"program that cannot be copied", [](const std::string& target) { MakeDirs(target + "Mail.exe"); }, true},
        {"source that is a folder", [&](const std::string&) { MakeDirs(app.folder + "Extra.dat"); }, true},
        {"source that cannot be opened",
         [&](const std::string&) { WriteFileBytes(app.folder + "Extra.dat", "x"); }, true},
        {"shortcut that cannot be written", [](const std::string&) {}, false},
        {"target that is a device", [](const std::string&) {}, true, "File4=Help.txt>CON\n", true},
        {"target Windows refuses", [](const std::string&) {}, true, "File4=Help.txt>q\"|x\n", true},
    };
    for (const auto& c : cases) {
        CleanUp(kApp);
        RemoveTree(app.folder + "Extra.dat");
        std::string target = ProposedFolder(kApp);
        std::string settings = Settings(kApp) + c.entry;
        if (!c.undone)  // a link name that makes the shortcut's path reach MAX_PATH
            settings += "[Group]\nItem0=Mail.exe>" + std::string(250, 'n') + "\n";
        WriteFileBytes(app.settings, settings);
        c.arrange(target);
        // Held without sharing, as a medium that fails or a program that locks the file.
        HANDLE lock = CreateFileA((app.folder + "Extra.dat").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        bool sawWindow = true;
        DWORD code = 99;
        ASSERT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000)) << c.what << ": the hidden run waits";
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        EXPECT_FALSE(sawWindow) << c.what << ": " << process.FirstVisibleWindow();
        EXPECT_EQ(3u, code) << c.what;
        EXPECT_EQ(!c.undone, PathExists(target + "doc\\Help.txt")) << c.what;
        EXPECT_EQ(!c.undone, RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView())) << c.what;
        if (c.leavesNothing) {
            EXPECT_FALSE(PathExists(target + "SETUP.JNL")) << c.what;
            EXPECT_FALSE(PathExists(target)) << c.what;
        }
        RemoveTree(target);
    }
}

// A file named twice in [Files] (letter case, '/') and the setup program named there too: each
// is placed once, so a later failure puts the earlier version back whole, SETUP.EXE included,
// and its stored uninstall still runs. A run that fits takes the first entry's file.
TEST_F(SilentInstallTest, FileNamedTwiceIsPlacedOnce) {
    PendingRenames pending;
    std::string target = ProposedFolder(kApp);
    std::string repeated = "File4=A.txt\nFile5=B.txt>a.TXT\nFile6=Help.txt>DOC/help.TXT\nFile7=SETUP.EXE\n";
    for (bool fails : {true, false}) {
        CleanUp(kApp);
        WriteFileBytes(app.settings, Settings(kApp) + "File4=A.txt\n");
        WriteFileBytes(app.folder + "A.txt", "a 1");
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        ASSERT_EQ(0u, code);
        std::string entry = ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString",
                                         ProgramUnderTestView()).bytes;

        WriteFileBytes(app.settings, Settings(kApp) + repeated + "File8=Blocked.dat\n");
        for (const char* name : {"A.txt", "B.txt", "Help.txt", "Blocked.dat"})
            WriteFileBytes(app.folder + name, std::string(name) + " 2");
        if (fails)
            MakeDirs(target + "Blocked.dat");
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        RemoveTree(target + "Blocked.dat");
        EXPECT_EQ(fails ? 3u : 0u, code);
        EXPECT_EQ(fails ? "a 1" : "A.txt 2", ReadFileBytes(target + "A.txt")) << fails;
        EXPECT_EQ(fails ? "help" : "Help.txt 2", ReadFileBytes(target + "doc\\Help.txt")) << fails;
        EXPECT_TRUE(ReadFileBytes(app.setupExe) == ReadFileBytes(target + "SETUP.EXE")) << fails << ": not whole";
        for (const std::string& name : ListFolder(target))
            EXPECT_EQ(std::string::npos, name.find(".~")) << name;
        EXPECT_EQ(entry, ReadRegValue(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), "UninstallString",
                                      ProgramUnderTestView()).bytes);

        robot::Process uninstall;
        ASSERT_TRUE(uninstall.StartCommandLine(entry.c_str()));
        code = 99;
        ASSERT_TRUE(robot::RunToEnd(uninstall, &code));
        EXPECT_EQ(0u, code) << fails;
        EXPECT_FALSE(PathExists(target + "A.txt")) << fails;
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, UninstallEntry(kApp), ProgramUnderTestView())) << fails;
        RemoveTree(target);
    }
    RemoveTree(app.folder + "A.txt");
}

// Version 2 names version 1's file with other capitals, as Windows folds them (not only A to Z),
// and one of its files fails: the run takes itself back, and version 1's file is there, byte for
// byte. Each pass takes the pairs its code page spells.
TEST_F(SilentInstallTest, FileNamedWithOtherCapitalsSurvivesAFailedUpgrade) {
    struct Pair { const char* before; const char* after; } pairs[] = {
        {"übersicht.txt", "Übersicht.txt"},
        {"σελιδα.txt", "ΣΕΛΙΔΑ.txt"},
        {"ａｂｃ.txt", "ＡＢＣ.txt"},
    };
    std::string target = ProposedFolder(kApp);
    int spelled = 0;
    for (const Pair& pair : pairs) {
        std::string before, after;
        if (!Spell(pair.before, before) || !Spell(pair.after, after))
            continue;  // the code page lacks these letters
        ++spelled;
        CleanUp(kApp);
        WriteFileBytes(app.settings, Settings(kApp) + "File4=" + before + "\n");
        WriteFileBytes(app.folder + before, "version 1");
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        DWORD code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        ASSERT_EQ(0u, code) << before;

        RemoveTree(app.folder + before);
        WriteFileBytes(app.folder + after, "version 2");
        WriteFileBytes(app.folder + "Blocked.dat", "blocked");
        WriteFileBytes(app.settings, Settings(kApp) + "File4=" + after + "\nFile5=Blocked.dat\n");
        MakeDirs(target + "Blocked.dat");  // a folder where version 2 puts its last file: it fails
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        code = 99;
        ASSERT_TRUE(process.WaitForExit(&code, 60000));
        RemoveTree(target + "Blocked.dat");
        EXPECT_EQ(3u, code) << before;
        // One file of the name: the backup is renamed back under the name the run gave it, as an
        // ASCII name's capitals follow the later list too.
        std::vector<std::string> names = ListFolder(target);
        EXPECT_EQ(1, std::count(names.begin(), names.end(), before) + std::count(names.begin(), names.end(), after))
            << before << " is gone";
        EXPECT_EQ("version 1", ReadFileBytes(target + before)) << before;
        for (const std::string& name : names)
            EXPECT_EQ(std::string::npos, name.find(".~")) << name;
        RemoveTree(app.folder + after);
        RemoveTree(app.folder + "Blocked.dat");
    }
    EXPECT_GE(spelled, 1) << "code page " << GetACP();
}

}  // namespace

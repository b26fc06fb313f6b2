// The real program updating an application that is still running, and silent runs that
// nobody watches: no window may wait for a person, and the exit code tells what happened.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kEntry = std::string(kUninstallKey) + "\\UpdateApp";
const char kSettings[] = "[Settings]\nAppTitle=UpdateApp\nVender=Update Pub\nProduct=Update Mail\n"
                         "UninstMessage=Gone\n[Files]\nFile0=Mail.exe\nFile1=Lib.dll\n"
                         "[Group]\nItem0=Mail.exe>Update Mail\n";
const DWORD kRestartNeeded = 3010;

class UpdateInUseTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUp(); }
    void TearDown() override {
        mail.Kill();
        CleanUp();
    }
    void CleanUp() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, ProgramUnderTestView());
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kClientsKey) + "Mail\\Update Mail", ProgramUnderTestView());
        RemoveTree(ProgramUnderTestProgramFiles() + "Update Pub");
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS})
            RemoveTree(SpecialFolder(csidl) + "Update Mail");
        for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY})
            DeleteFileA((SpecialFolder(csidl) + "Update Mail.lnk").c_str());
    }

    // Version 1 (the plain fixture program) or 2 (the one with a version resource).
    FixtureApp MakeVersion(int version, const std::string& settings = kSettings) {
        FixtureApp app = MakeFixtureApp(dir / ("v" + std::to_string(version)), settings,
                                        {{"Lib.dll", "lib " + std::to_string(version)}});
        CopyFileA((version == 1 ? FixtureMainExe() : FixtureVersionedExe()).c_str(), (app.folder + "Mail.exe").c_str(),
                  FALSE);
        return app;
    }

    // Runs app's setup program with "s"; no window may ever show. Returns the exit code.
    DWORD Silent(const FixtureApp& app) {
        robot::Process process;
        EXPECT_TRUE(process.Start(app.setupExe, "s", app.folder));
        bool sawWindow = true;
        DWORD code = 99;
        EXPECT_TRUE(process.WatchUntilExit(&sawWindow, &code, 60000));
        EXPECT_FALSE(sawWindow) << process.FirstVisibleWindow();
        return code;
    }

    // Version 1 installed and its main program running.
    void InstallAndStart() {
        ASSERT_EQ(0u, Silent(MakeVersion(1)));
        ASSERT_TRUE(mail.Start(target + "Mail.exe", "stay", target));
        // The program writes its mark with no sharing: it can go once the program has closed it.
        ASSERT_TRUE(robot::WaitFor([&] { return DeleteFileA((target + "started.txt").c_str()) != 0; }));
    }

    // Runs app's setup program with the dialog, confirms it and returns the first box it shows.
    HWND OkThenFirstBox(robot::Process& setup, const FixtureApp& app) {
        EXPECT_TRUE(setup.Start(app.setupExe, "", app.folder));
        HWND dialog = setup.WaitForDialog("Setup");
        EXPECT_NE(nullptr, dialog);
        if (!dialog)
            return NULL;
        robot::Press(dialog, IDOK);
        return setup.WaitForMessageBox();
    }

    void ExpectWaitingUpdate() {
        EXPECT_EQ(ReadFileBytes(FixtureMainExe()), ReadFileBytes(target + "Mail.exe"));
        EXPECT_EQ(ReadFileBytes(FixtureVersionedExe()), ReadFileBytes(target + "Mail.exe.~new"));
        EXPECT_EQ("lib 2", ReadFileBytes(target + "Lib.dll"));
        EXPECT_EQ((std::vector<std::string>{target + "Mail.exe.~new>" + target + "Mail.exe"}),
                  pending.AddedRenamesInto(target));
        // The entry describes what will be there after the restart.
        EXPECT_EQ(SzBytes("2.5.0.7"), ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "DisplayVersion", ProgramUnderTestView()).bytes);
    }

    PendingRenames pending;
    TempFolder dir{"update"};
    std::string target = ProgramUnderTestProgramFiles() + "Update Pub\\UpdateApp\\";
    robot::Process mail;
};

TEST_F(UpdateInUseTest, SilentUpdateWaitsForTheRestart) {
    InstallAndStart();
    EXPECT_EQ(kRestartNeeded, Silent(MakeVersion(2)));
    ExpectWaitingUpdate();
    mail.Kill();
    RestartWindows();
    EXPECT_EQ(ReadFileBytes(FixtureVersionedExe()), ReadFileBytes(target + "Mail.exe"));
    EXPECT_EQ((std::vector<std::string>{"Lib.dll", "Mail.exe", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}), ListFolder(target));
}

TEST_F(UpdateInUseTest, UserRetriesThenLeavesItToTheRestart) {
    InstallAndStart();
    FixtureApp v2 = MakeVersion(2);
    robot::Process setup;
    ASSERT_TRUE(setup.Start(v2.setupExe, "", v2.folder));
    HWND dialog = setup.WaitForDialog("Setup");
    ASSERT_NE(nullptr, dialog);
    robot::Press(dialog, IDOK);
    // Told which file is in use, with Retry and Cancel; Retry while it still runs asks again.
    std::vector<HWND> seen;
    for (int id : {IDRETRY, IDCANCEL}) {
        HWND box = setup.WaitForWindow([&](HWND w) {
            return robot::IsMessageBox(w) && std::find(seen.begin(), seen.end(), w) == seen.end();
        });
        ASSERT_NE(nullptr, box);
        seen.push_back(box);
        robot::MessageBoxInfo info = robot::ReadMessageBox(box);
        EXPECT_NE(std::string::npos, info.text.find("\nMail.exe\n")) << info.text;
        EXPECT_EQ((std::vector<int>{IDCANCEL, IDRETRY}), info.buttonIds);
        EXPECT_EQ("SETUP", info.caption);
        // An icon is shown. (Which one is compared on screen elsewhere; on this box's Japanese
        // layout under Wine 10 the screen comparison does not find it.)
        EXPECT_NE(nullptr, info.icon);
        robot::Press(box, id);
        ASSERT_TRUE(robot::WaitUntilGone(box));
    }
    // Then the completion message, which tells of the restart.
    HWND done = setup.WaitForWindow([&](HWND w) {
        return robot::IsMessageBox(w) && std::find(seen.begin(), seen.end(), w) == seen.end();
    });
    ASSERT_NE(nullptr, done);
    std::string text = robot::ReadMessageBox(done).text;
    if (!IsJapaneseCodePage()) {
        EXPECT_NE(std::string::npos, text.find("restart")) << text;
    }
    robot::Press(done, IDOK);
    DWORD code = 99;
    ASSERT_TRUE(setup.WaitForExit(&code));
    EXPECT_EQ(kRestartNeeded, code);
    ExpectWaitingUpdate();
}

TEST_F(UpdateInUseTest, UninstallBeforeTheRestartTakesTheUpdateAlong) {
    InstallAndStart();
    ASSERT_EQ(kRestartNeeded, Silent(MakeVersion(2)));
    robot::Process uninstall;
    ASSERT_TRUE(uninstall.Start(target + "SETUP.EXE", "u", target));
    DWORD code = 99;
    int boxes = 0;
    ASSERT_TRUE(robot::RunToEnd(uninstall, &code, &boxes));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(2, boxes);
    EXPECT_FALSE(PathExists(target + "Mail.exe.~new"));
    mail.Kill();
    RestartWindows();
    EXPECT_TRUE(ListFolder(target).empty()) << ListFolder(target).front();
}

// A failure while a file in use waits for the restart. A file that cannot be placed takes the
// run back, the waiting replacement with it: no restart is needed, version 1 stays. A shortcut
// that cannot be written leaves the update waiting: 3, and interactively the boxes say what
// failed and that a restart completes the rest.
TEST_F(UpdateInUseTest, FailureWhileAFileWaitsForTheRestart) {
    // A link name that makes the shortcut's path reach MAX_PATH: "Save failed!".
    const std::string kBadLink = "Item1=Mail.exe>" + std::string(250, 'n') + "\n";
    const std::string kMoreFiles = std::string(kSettings).replace(std::string(kSettings).find("[Group]"), 0,
                                                                   "File2=Extra.dat\n");
    struct Case { const char* what; bool silent; bool fileFails; } cases[] = {
        {"file, silent", true, true}, {"file, interactive", false, true},
        {"shortcut, silent", true, false}, {"shortcut, interactive", false, false},
    };
    for (const auto& c : cases) {
        PendingRenames renames;
        InstallAndStart();
        FixtureApp v2 = MakeVersion(2, c.fileFails ? kMoreFiles : kSettings + kBadLink);
        if (c.fileFails)
            MakeDirs(target + "Extra.dat");  // a folder where version 2 puts a file
        WriteFileBytes(v2.folder + "Extra.dat", "extra");
        std::vector<std::string> boxes;
        DWORD code = 99;
        if (c.silent) {
            code = Silent(v2);
        } else {
            robot::Process setup;
            // The in-use question comes first; Cancel leaves the file to the restart.
            HWND question = OkThenFirstBox(setup, v2);
            ASSERT_NE(nullptr, question);
            robot::Press(question, IDCANCEL);
            ASSERT_TRUE(robot::WaitUntilGone(question));
            ASSERT_TRUE(robot::RunToEnd(setup, &code, nullptr, 90000, &boxes));
        }
        EXPECT_EQ(3u, code) << c.what;
        if (c.fileFails) {
            EXPECT_EQ(ReadFileBytes(FixtureMainExe()), ReadFileBytes(target + "Mail.exe")) << c.what;
            EXPECT_EQ("lib 1", ReadFileBytes(target + "Lib.dll")) << c.what;
            EXPECT_FALSE(PathExists(target + "Mail.exe.~new")) << c.what;
            EXPECT_EQ(std::vector<std::string>(), renames.AddedRenamesInto(target)) << c.what;
            EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "DisplayVersion", ProgramUnderTestView()).exists);
            if (!c.silent && !IsJapaneseCodePage()) {
                ASSERT_EQ(1u, boxes.size()) << c.what;
                EXPECT_EQ(0u, boxes[0].find("Installation failed. Nothing was changed")) << boxes[0];
            }
        } else {
            EXPECT_EQ(ReadFileBytes(FixtureVersionedExe()), ReadFileBytes(target + "Mail.exe.~new")) << c.what;
            EXPECT_EQ((std::vector<std::string>{target + "Mail.exe.~new>" + target + "Mail.exe"}),
                      renames.AddedRenamesInto(target)) << c.what;
            if (!c.silent) {
                ASSERT_EQ(2u, boxes.size()) << c.what;
                EXPECT_EQ("Save failed!", boxes[0]);
                // One box says both: what is missing, and that a restart finishes the rest.
                if (!IsJapaneseCodePage()) {
                    EXPECT_EQ(0u, boxes[1].find("Installation is not complete: the files are installed, but "
                                                "shortcuts could not be written.\nFiles that were in use are "
                                                "replaced when Windows restarts"))
                        << boxes[1];
                }
            }
        }
        mail.Kill();
        RemoveTree(target + "Extra.dat");
        CleanUp();
    }
}

// An update that waits for the restart, then a later run that fails: the failed run takes back
// only what it did itself. Whether the program still runs or has been closed meanwhile, after
// the restart every file is version 2.
TEST_F(UpdateInUseTest, FailedLaterRunLeavesTheWaitingUpdate) {
    const std::string kMoreFiles = std::string(kSettings).replace(std::string(kSettings).find("[Group]"), 0,
                                                                   "File2=Extra.dat\n");
    for (bool stillRunning : {true, false}) {
        const char* what = stillRunning ? "still in use" : "closed";
        PendingRenames renames;
        InstallAndStart();
        ASSERT_EQ(kRestartNeeded, Silent(MakeVersion(2))) << what;
        if (!stillRunning)
            mail.Kill();
        FixtureApp again = MakeVersion(2, kMoreFiles);
        WriteFileBytes(again.folder + "Extra.dat", "extra");
        MakeDirs(target + "Extra.dat");  // a folder where the later run puts a file: it fails
        EXPECT_EQ(3u, Silent(again)) << what;
        RemoveTree(target + "Extra.dat");
        EXPECT_EQ(ReadFileBytes(FixtureVersionedExe()), ReadFileBytes(target + "Mail.exe.~new")) << what;
        EXPECT_EQ((std::vector<std::string>{target + "Mail.exe.~new>" + target + "Mail.exe"}),
                  renames.AddedRenamesInto(target)) << what;
        mail.Kill();
        RestartWindows();
        EXPECT_EQ(ReadFileBytes(FixtureVersionedExe()), ReadFileBytes(target + "Mail.exe")) << what;
        EXPECT_EQ("lib 2", ReadFileBytes(target + "Lib.dll")) << what;
        EXPECT_EQ((std::vector<std::string>{"Lib.dll", "Mail.exe", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}),
                  ListFolder(target)) << what;
        CleanUp();
    }
}

// A file the failed run placed is held open (a virus scanner reading a fresh library) when the
// run takes itself back: the box does not say that nothing changed, and the next start of the
// program finishes taking the run back before it does anything else.
TEST_F(UpdateInUseTest, FileLockedAtTheUndoIsRestoredByTheNextStart) {
    const std::string kMoreFiles = std::string(kSettings).replace(std::string(kSettings).find("[Group]"), 0,
                                                                   "File2=Extra.dat\n");
    PendingRenames renames;
    InstallAndStart();
    FixtureApp v2 = MakeVersion(2, kMoreFiles);
    WriteFileBytes(v2.folder + "Extra.dat", "extra");
    MakeDirs(target + "Extra.dat");
    robot::Process setup;
    // The question about the program in use comes once the other files are copied: then the new
    // library is there, and a reader takes it without letting it be deleted or renamed.
    HWND question = OkThenFirstBox(setup, v2);
    ASSERT_NE(nullptr, question);
    ASSERT_EQ("lib 2", ReadFileBytes(target + "Lib.dll"));
    HANDLE reader = CreateFileA((target + "Lib.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    robot::Press(question, IDCANCEL);
    ASSERT_TRUE(robot::WaitUntilGone(question));
    std::vector<std::string> boxes;
    DWORD code = 99;
    ASSERT_TRUE(robot::RunToEnd(setup, &code, nullptr, 90000, &boxes));
    CloseHandle(reader);
    RemoveTree(target + "Extra.dat");
    EXPECT_EQ(3u, code);
    ASSERT_EQ(1u, boxes.size());
    if (!IsJapaneseCodePage()) {
        EXPECT_EQ(std::string::npos, boxes[0].find("Nothing was changed")) << boxes[0];
        EXPECT_NE(std::string::npos, boxes[0].find("\"Lib.dll\"")) << boxes[0];
    }
    // The next start: the installed copy's uninstall, cancelled at its question. Before it asks,
    // version 1 is whole again.
    robot::Process uninstall;
    ASSERT_TRUE(uninstall.Start(target + "SETUP.EXE", "u", target));
    HWND confirm = uninstall.WaitForMessageBox();
    ASSERT_NE(nullptr, confirm);
    EXPECT_EQ("lib 1", ReadFileBytes(target + "Lib.dll"));
    EXPECT_EQ(ReadFileBytes(FixtureMainExe()), ReadFileBytes(target + "Mail.exe"));
    EXPECT_EQ((std::vector<std::string>{"Lib.dll", "Mail.exe", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}),
              ListFolder(target));
    EXPECT_EQ(std::vector<std::string>(), renames.AddedRenamesInto(target));
    EXPECT_FALSE(ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, "DisplayVersion", ProgramUnderTestView()).exists);
    robot::Press(confirm, IDCANCEL);
    EXPECT_TRUE(uninstall.WaitForExit(&code));
    EXPECT_EQ(1u, code);
}

// The question about files in use names ten of them and counts the rest.
TEST_F(UpdateInUseTest, InUseBoxNamesTenThenACount) {
    std::string settings = kSettings;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 25; ++i) {
        std::string name = "F" + std::to_string(i + 10) + ".dat";
        settings.insert(settings.find("[Group]"), "File" + std::to_string(i + 2) + "=" + name + "\n");
        files.push_back({name, "data"});
    }
    FixtureApp app = MakeFixtureApp(dir / "many", settings, files);
    ASSERT_EQ(0u, Silent(app));
    std::vector<HANDLE> busy;
    for (const auto& file : files)
        busy.push_back(CreateFileA((target + file.first).c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
    WriteFileBytes(app.folder + "F10.dat", "data 2");
    robot::Process setup;
    HWND box = OkThenFirstBox(setup, app);
    ASSERT_NE(nullptr, box);
    std::string text = robot::ReadMessageBox(box).text;
    std::string names;
    for (int i = 0; i < 10; ++i)
        names += files[i].first + "\n";
    EXPECT_NE(std::string::npos, text.find("\n" + names + "... (+15)\n")) << text;
    EXPECT_EQ(std::string::npos, text.find(files[10].first)) << text;
    robot::Press(box, IDCANCEL);
    DWORD code = 99;
    ASSERT_TRUE(robot::RunToEnd(setup, &code));
    for (HANDLE handle : busy)
        CloseHandle(handle);
    EXPECT_EQ(kRestartNeeded, code);
}

}  // namespace

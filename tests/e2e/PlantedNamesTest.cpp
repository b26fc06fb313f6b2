// Links a user without administrator rights plants in an install folder they may write to, at
// the names the program writes, backs up, creates or takes back, before the silent upgrade and
// the stored uninstall: what a link leads to is never written, moved, deleted or given other
// attributes. The program ends whole, or fails with its documented code; never exit 0 with a
// decoy changed. And a folder swapped for a link while the take-back of a long journal works in
// it: nothing in the folder it then leads to goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/JournalLines.h"
#include "e2e/Runs.h"
#include "support/UnixLink.h"

using namespace e2e_runs;
using namespace journal_lines;

namespace {

const char kApp[] = "DoorApp";
const char kDecoys[] = "C:\\door-decoys\\";

// Files that are nobody's business but their owner's, one of them read-only.
struct Decoys {
    std::vector<std::string> files = {"file.txt", "program.exe", "settings.inf", "record.rec", "readonly.txt"};
    Decoys() {
        MakeDirs(kDecoys);
        for (const std::string& file : files)
            WriteFileBytes(kDecoys + file, "decoy " + file);
        SetFileAttributesA((std::string(kDecoys) + "readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    ~Decoys() {
        SetFileAttributesA((std::string(kDecoys) + "readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(kDecoys);
    }
    void ExpectWhole() const {
        EXPECT_EQ(files.size(), ListFolder(kDecoys).size());
        for (const std::string& file : files) {
            std::string path = kDecoys + file;
            EXPECT_EQ("decoy " + file, ReadFileBytes(path)) << file;
            DWORD attributes = GetFileAttributesA(path.c_str());
            EXPECT_EQ(file == "readonly.txt", attributes != INVALID_FILE_ATTRIBUTES &&
                                                  (attributes & FILE_ATTRIBUTE_READONLY) != 0)
                << file;
        }
    }
};

class PlantedNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        installed = ProposedFolder(kApp);
    }
    void TearDown() override {
        for (const std::string& link : links)
            RemoveUnixLink(link);
        links.clear();
        RemoveTree(ProposedFolder(kApp) + "evil.gone");
        CleanUp(kApp);
    }
    void Plant(const std::string& name, const std::string& decoy) {
        ASSERT_TRUE(MakeUnixLink(installed + name, kDecoys + decoy)) << name;
        links.push_back(installed + name);
    }
    DWORD SilentUpgrade() {
        robot::Process process;
        EXPECT_TRUE(process.Start(package.setupExe, "s", package.folder));
        return FinishRun(process, true);
    }
    DWORD StoredUninstall() {
        robot::Process process;
        EXPECT_TRUE(process.StartCommandLine(UninstallCommand(kApp)));
        DWORD code = 99;
        EXPECT_TRUE(robot::RunToEnd(process, &code, nullptr, 60000));
        return code;
    }
    // A journal as a run killed half-way leaves it, with the store's word on it: the program's
    // own, only the links beside it planted.
    void PlantJournal(const std::string& lines) {
        const std::string journal =
            "State=Running \r\n" + EntryLines(UninstallEntry(kApp)) + "Made=0\r\n" + lines + "End=\r\n";
        WriteFileBytes(installed + "SETUP.JNL", journal);
        VouchForJournal(kApp, installed, journal);
    }

    TempFolder dir{"planted-names"};
    FixtureApp package = MakeFixtureApp(dir / "package", Settings(kApp),
                                        {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
    std::string installed;
    std::vector<std::string> links;
};

TEST_F(PlantedNamesTest, NothingALinkAtANameOfTheProgramsLeadsToChanges) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name in the folder, decoy
        const char* journal;  // the lines of a journal left by a killed run, or none
        DWORD upgrade;        // the documented exit code of the upgrade
    } cases[] = {
        {"the program's new copy beside it", {{"SETUP.EXE.~tmp", "program.exe"}}, nullptr, 3},
        {"the settings file's new copy beside it", {{"SETUP.INF.~tmp", "settings.inf"}}, nullptr, 3},
        {"the record's new copy beside it", {{"SETUP.REC.~tmp", "record.rec"}}, nullptr, 3},
        {"the new copy beside it, to a read-only file", {{"SETUP.EXE.~tmp", "readonly.txt"}}, nullptr, 3},
        {"a backup's name the upgrade would take", {{"Mail.exe.~old", "file.txt"}}, nullptr, 0},
        {"a waiting replacement the take-back deletes", {{"Mail.exe.~new", "file.txt"}},
         "Replace=20,0,Mail.exe.~old>Mail.exe\r\n", 0},
        {"a backup the take-back puts back", {{"doc\\Help.txt.~old", "file.txt"}},
         "Replace=20,0,doc\\Help.txt.~old>doc\\Help.txt\r\n", 7},
        {"a read-only backup the take-back puts back", {{"Mail.exe.~old", "readonly.txt"}},
         "Replace=20,0,Mail.exe.~old>Mail.exe\r\n", 7},
        {"a created file replaced by a link", {{"Extra.txt", "file.txt"}}, "Create=0,Extra.txt\r\n", 0},
        {"a created read-only file replaced by a link", {{"Extra.txt", "readonly.txt"}}, "Create=0,Extra.txt\r\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Decoys decoys;
        {
            robot::Process first;
            ASSERT_TRUE(first.Start(package.setupExe, "s", package.folder));
            ASSERT_EQ(0u, FinishRun(first, true));
        }
        for (const auto& link : c.links)
            Plant(link.first, link.second);
        if (c.journal)
            PlantJournal(c.journal);

        EXPECT_EQ(c.upgrade, SilentUpgrade());
        decoys.ExpectWhole();
        if (c.upgrade == 0) {
            ExpectInstalled(installed);
            EXPECT_FALSE(PathExists(installed + "SETUP.JNL"));
        }
        // The entry's command still names a whole program, whatever the upgrade did.
        EXPECT_EQ(ReadFileBytes(package.setupExe), ReadFileBytes(installed + "SETUP.EXE"));

        DWORD uninstall = StoredUninstall();
        decoys.ExpectWhole();
        if (c.upgrade == 7) {
            // The take-back that cannot be finished stops the uninstall too, before it changes anything.
            EXPECT_EQ(7u, uninstall);
            EXPECT_EQ("mail program", ReadFileBytes(installed + "Mail.exe"));
        } else {
            EXPECT_EQ(0u, uninstall);
            for (const char* file : {"Mail.exe", "Mail.ini", "doc\\Help.txt", "SETUP.INF", "SETUP.REC"})
                EXPECT_FALSE(PathExists(installed + file)) << file;
        }
        TearDown();
    }
}

// The take-back of a long journal, held after its first few files by the test build's pause
// point: the user swaps evil\, where the run created its files, for a link to a folder of theirs
// whose files bear the same names. On Windows the held folder cannot be renamed at all; a host
// rename under Wine can, and still nothing in the folder the link leads to goes.
TEST_F(PlantedNamesTest, AFolderSwappedForALinkDuringTheTakeBackLeadsNowhere) {
    Decoys decoys;
    {
        robot::Process first;
        ASSERT_TRUE(first.Start(package.setupExe, "s", package.folder));
        ASSERT_EQ(0u, FinishRun(first, true));
    }
    const int kFiles = 200;
    std::string lines = "Folder=" + installed + "evil\r\n";
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        wsprintfA(name, "evil\\f%03d.txt", i);
        lines += std::string("Create=0,") + name + "\r\n";
        WriteFileBytes(installed + name, "made by the interrupted run");
        WriteFileBytes(std::string(kDecoys) + (name + 5), std::string("victim ") + (name + 5));
    }
    PlantJournal(lines);
    std::vector<std::string> victims = ListFolder(kDecoys);

    std::string events = "SetupDoorPause" + std::to_string(GetCurrentProcessId());
    HANDLE paused = CreateEventA(NULL, TRUE, FALSE, (events + "Paused").c_str());
    HANDLE resume = CreateEventA(NULL, TRUE, FALSE, (events + "Resume").c_str());
    SetEnvironmentVariableA("SETUP_PAUSE_EVENTS", events.c_str());
    SetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", "3");
    robot::Process upgrade;
    ASSERT_TRUE(upgrade.Start(package.setupExe, "s", package.folder));
    SetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", NULL);
    SetEnvironmentVariableA("SETUP_PAUSE_EVENTS", NULL);
    bool held = robot::WaitFor([&] { return WaitForSingleObject(paused, 0) == WAIT_OBJECT_0 || !upgrade.Running(); },
                               60000) &&
                WaitForSingleObject(paused, 0) == WAIT_OBJECT_0;
    if (held) {
        // Held by the run: a rename as a user's program makes it is refused.
        std::string evil = installed + "evil", gone = installed + "evil.gone";
        EXPECT_FALSE(MoveFileExA(evil.c_str(), gone.c_str(), 0));
        EXPECT_TRUE(RenameOnHost(evil, gone));
        ASSERT_TRUE(MakeUnixLink(evil, std::string(kDecoys).substr(0, strlen(kDecoys) - 1)));
        links.push_back(evil);
    }
    SetEvent(resume);
    EXPECT_EQ(0u, FinishRun(upgrade, true));
    CloseHandle(paused);
    CloseHandle(resume);
    // The release program has no pause point: its take-back ran through before anything could swap.
    if (!held)
        GTEST_SKIP() << "the program under test has no pause point (a release build)";

    EXPECT_EQ(victims, ListFolder(kDecoys));
    for (int i = 0; i < kFiles; ++i) {
        char name[16];
        wsprintfA(name, "f%03d.txt", i);
        EXPECT_EQ(std::string("victim ") + name, ReadFileBytes(std::string(kDecoys) + name)) << name;
    }
    // The files the take-back reached before the swap went; the rest stayed in the real folder.
    EXPECT_EQ(static_cast<size_t>(kFiles - 3), ListFolder(installed + "evil.gone").size());
    EXPECT_FALSE(PathExists(installed + "SETUP.JNL"));
    ExpectInstalled(installed);
}

}  // namespace

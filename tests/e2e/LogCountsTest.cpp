// What the log counts and names, read back after the real program ran: each [Files] entry
// that placed nothing and why, where the list ended, shortcuts not made and why, new, replaced
// and kept files apart, the error of the call that failed, whether the readme opened; and at
// its end how many entries were skipped, for a deployment tool that collects the log of a run
// that ended 0.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/UnixLink.h"

using namespace e2e_runs;

namespace {

std::string Settings(const std::string& product, const std::string& files) {
    return "[Settings]\nAppTitle=CountApp\nVender=Count Pub\nProduct=" + product +
           "\nUninstMessage=Bye\n[Files]\n" + files;
}

// The package's files, each holding text.
std::vector<std::pair<std::string, std::string>> Files(const std::vector<std::string>& names,
                                                       const std::string& text) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : names)
        files.push_back({name, text + " " + name});
    return files;
}

class LogCountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanUp();
        MakeDirs(temp);
        for (const char* name : {"TEMP", "TMP"}) {
            saved.push_back(Env(name));
            SetEnvironmentVariableA(name, temp.c_str());
        }
    }
    void TearDown() override {
        process.Kill();
        const char* names[] = {"TEMP", "TMP"};
        for (size_t i = 0; i < saved.size(); ++i)
            SetEnvironmentVariableA(names[i], saved[i].c_str());
        saved.clear();
        CleanUp();
    }
    void CleanUp() {
        install_fixture::CleanUp("CountApp");
        RemoveTree(ProgramUnderTestProgramFiles() + "Count Pub");
        if (PathExists(locked))
            SetImmutableOnHost(locked, false);
        RemoveTree(dir / "locked");
        RemoveTree(temp);
    }

    // The lines of the last log the runs left (the highest number), without time stamps.
    std::vector<std::string> LastLog() const {
        std::string newest;
        unsigned best = 0;
        for (const std::string& name : ListFolder(temp)) {
            size_t hash = name.rfind('#');
            if (name.compare(0, 15, "Setup CountApp ") != 0 || hash == std::string::npos)
                continue;
            unsigned number = std::stoul(name.substr(hash + 1));
            if (number > best) {
                best = number;
                newest = name;
            }
        }
        std::vector<std::string> lines;
        if (newest.empty())
            return lines;
        std::string text = ReadFileBytes(temp + newest);
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at).substr(24));  // after "yyyy-mm-dd hh:mm:ss.mmm "
        return lines;
    }

    TempFolder dir{"log-counts"};
    std::string temp = dir / "Temp\\";
    std::string locked = dir / "locked\\";
    std::vector<std::string> saved;
    robot::Process process;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A package's mistakes are each named; the run still installs the rest and ends 0, and the log's
// last lines count the entries skipped.
TEST_F(LogCountsTest, EachSkippedEntryAndShortcutIsNamed) {
    std::string longName(230, 'x');
    std::string gapList;
    std::vector<std::string> gapFiles = {"Main.exe"};
    gapList = "File0=Main.exe\n";
    for (int i = 1; i <= 206; ++i) {
        if (i == 100)
            continue;  // the gap: File100 is missing
        std::string name = "Data" + std::to_string(i) + ".dat";
        gapFiles.push_back(name);
        gapList += "File" + std::to_string(i) + "=" + name + "\n";
    }
    struct Case {
        const char* what;
        std::string product;
        std::string list;
        std::vector<std::string> files;
        std::vector<std::string> lines;  // each found in the log
        int skipped;
        std::vector<std::string> absent;  // never found
    } cases[] = {
        {"a typo, a path outside, a repeated target, a name too long", "Count Mail",
         "File0=Mail.exe\nFile1=Mial.dll\nFile2=..\\Outside.txt\nFile3=Help.txt\nFile4=help.TXT\nFile5=" + longName +
             ".txt\nFile6=Help.txt>doc\\Help.txt\n",
         {"Mail.exe", "Mail.dll", "Help.txt"},
         {"skipped: File1=Mial.dll: its source is not in the package",
          "skipped: File2=..\\Outside.txt: it names a file outside the package's or the install's folder",
          "skipped: File4=help.TXT: an earlier entry placed the same file",
          "skipped: File5=" + longName + ".txt: its source's path is too long",
          "files: 7 entries in the settings file, 5 new files, 0 replaced, 0 kept as they were, 0 waiting for the "
          "next start of Windows, 0 failed, 4 entries skipped"},
         4,
         {}},
        {"a gap at File100 of 206", "Count Mail", gapList, gapFiles,
         {"[Files] ends at File100, the first missing or empty key; 106 more keys in the section are not read",
          "files: 100 entries in the settings file, 102 new files"},
         0,
         {}},
        {"a Product that is not a file name", "Count:Mail", "File0=Mail.exe\n", {"Mail.exe"},
         {"shortcuts: none made: the Product setting \"Count:Mail\" is not a file name"},
         0,
         {"desktop yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        FixtureApp app = MakeFixtureApp(dir / "App", Settings(c.product, c.list), Files(c.files, "v1"));
        ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
        EXPECT_EQ(0u, FinishRun(process, true));
        std::vector<std::string> lines = LastLog();
        std::string log = Joined(lines);
        for (const std::string& line : c.lines)
            EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
        for (const std::string& line : c.absent)
            EXPECT_EQ(std::string::npos, log.find(line)) << line << "\n" << log;
        ASSERT_LE(2u, lines.size());
        EXPECT_EQ("exit code 0: finished", lines.back());
        if (c.skipped)
            EXPECT_EQ(std::to_string(c.skipped) + " entries skipped (see the \"skipped:\" lines)",
                      lines[lines.size() - 2]);
        else
            EXPECT_EQ(std::string::npos, log.find("skipped (see")) << log;
        RemoveTree(dir / "App");
    }
}

// An upgrade counts what it replaced and what it kept; an interactive run says whether the
// readme opened.
TEST_F(LogCountsTest, UpgradeCountsReplacedAndKeptFiles) {
    const std::string list = "File0=Mail.exe\nFile1=Help.txt>doc\\Help.txt\nFile2=Mail.ini\n";
    const std::vector<std::string> names = {"Mail.exe", "Help.txt", "Mail.ini"};
    FixtureApp first = MakeFixtureApp(dir / "v1", Settings("Count Mail", list), Files(names, "v1"));
    FixtureApp second = MakeFixtureApp(dir / "v2", Settings("Count Mail", list), Files(names, "v2"));
    ASSERT_TRUE(process.Start(first.setupExe, "s", first.folder));
    ASSERT_EQ(0u, FinishRun(process, true));
    EXPECT_NE(std::string::npos, Joined(LastLog()).find("files: 3 entries in the settings file, 5 new files, 0 "
                                                         "replaced, 0 kept as they were"));
    ASSERT_TRUE(process.Start(second.setupExe, "", second.folder));
    ASSERT_EQ(0u, FinishRun(process, false));
    std::string log = Joined(LastLog());
    const std::string target = ProgramUnderTestProgramFiles() + "Count Pub\\CountApp\\";
    for (const std::string& line :
         {std::string("files: 3 entries in the settings file, 0 new files, 4 replaced, 1 kept as they were, 0 "
                      "waiting for the next start of Windows, 0 failed, 0 entries skipped"),
          "not opened: " + target + "Readme.txt: error 2: "})
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    EXPECT_EQ("v2 Mail.exe", ReadFileBytes(target + "Mail.exe"));
    EXPECT_EQ("v1 Mail.ini", ReadFileBytes(target + "Mail.ini"));
}

// A folder that cannot be made for lack of rights is logged with the error of the creation
// (5, access denied), not that of a look at the folder after it. The host's immutable mark
// stands for the missing right: as root under Wine a read-only parent is no refusal.
TEST_F(LogCountsTest, FolderNotMadeGivesTheCreationsError) {
    MakeDirs(locked);
    // Where the host has no such mark (the lab's chroot has no chattr), nothing can refuse a folder.
    if (!SetImmutableOnHost(locked, true) || CreateDirectoryA((locked + "probe").c_str(), NULL)) {
        RemoveDirectoryA((locked + "probe").c_str());
        GTEST_SKIP() << "the host cannot refuse a folder here";
    }
    ASSERT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    FixtureApp app = MakeFixtureApp(dir / "App", Settings("Count Mail", "File0=Mail.exe\n"), Files({"Mail.exe"}, "v1"));
    ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
    HWND dialog = process.WaitForDialog(chooser::SetupCaption());
    ASSERT_NE(nullptr, dialog);
    const std::string target = locked + "Count Pub\\CountApp\\";
    robot::SetControlText(dialog, 1001, target);
    robot::Press(dialog, IDOK);
    // The dialog stays, its folder box shown again for another folder.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::IsVisible(dialog, 1001) && !robot::IsVisible(dialog, 1003); }));
    robot::Press(dialog, IDCANCEL);
    DWORD code = 99;
    EXPECT_TRUE(process.WaitForExit(&code));
    EXPECT_EQ(1u, code);
    std::string log = Joined(LastLog());
    std::string line = "the install folder could not be created: " + target + ": error 5: ";
    EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
}

}  // namespace

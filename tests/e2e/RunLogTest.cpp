// Every run leaves a log in the account's temporary folder that tells an administrator which
// step failed, on which path, with which Windows error. Each test gives the program a temporary
// folder of its own (TEMP and TMP), reads back what the real program wrote, and checks that the
// log is made new, never through a link, and that only the newest ten of a product stay.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>
#include "e2e/Runs.h"
#include "support/UnixLink.h"
#include "support/WidePaths.h"

using namespace e2e_runs;

namespace {

const wchar_t kForeignName[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568 \u2709";  // "inbox" and an envelope

std::string Utf8(const std::wstring& wide) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, NULL, 0, NULL, NULL);
    std::string text(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], size, NULL, NULL);
    return text;
}

// An ANSI path of the test, as the log spells it.
std::string Utf8Of(const std::string& ansi) { return Utf8(Wide(ansi)); }

std::string SystemText(DWORD error) {
    wchar_t* message = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  NULL, error, 0, reinterpret_cast<wchar_t*>(&message), 0, NULL);
    std::wstring text(message ? message : L"", length);
    if (message)
        LocalFree(message);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return Utf8(text);
}

std::string Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char date[16];
    wsprintfA(date, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    return date;
}

// Gives the file at path a last-write time of that day (a planted file may claim any time).
void SetWriteTime(const std::string& path, WORD year, WORD month = 6, WORD day = 1) {
    SYSTEMTIME when = {};
    when.wYear = year;
    when.wMonth = month;
    when.wDay = day;
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&when, &time));
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    EXPECT_TRUE(SetFileTime(file, NULL, NULL, &time)) << path;
    CloseHandle(file);
}

class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        RemoveTree(temp);
        MakeDirs(temp);
        for (const char* name : {"TEMP", "TMP"}) {
            saved.push_back(Env(name));
            SetEnvironmentVariableA(name, temp.c_str());
        }
    }
    void TearDown() override {
        process.Kill();
        CleanUp(kApp);
        DeleteRegTree(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), ProgramUnderTestView());
        const char* names[] = {"TEMP", "TMP"};
        for (size_t i = 0; i < saved.size(); ++i)
            SetEnvironmentVariableA(names[i], saved[i].c_str());
        saved.clear();
    }

    // The names of product's logs in the temporary folder, sorted.
    std::vector<std::string> Logs(const std::string& product = "LogApp") const {
        std::vector<std::string> logs;
        std::string prefix = "Setup " + product + " ";
        for (const std::string& name : ListFolder(temp))
            if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > 4 &&
                name.compare(name.size() - 4, 4, ".log") == 0)
                logs.push_back(name);
        return logs;
    }
    // The text of the newest log (the highest number of today), without its byte-order mark.
    std::string NewestLog() const {
        std::vector<std::string> logs = Logs();
        std::string newest;
        unsigned best = 0;
        for (const std::string& name : logs) {
            size_t hash = name.rfind('#');
            unsigned number = hash == std::string::npos ? 0 : std::stoul(name.substr(hash + 1));
            if (name.find(Today()) != std::string::npos && number > best) {
                best = number;
                newest = name;
            }
        }
        EXPECT_FALSE(newest.empty()) << "no log of today in " << temp;
        if (newest.empty())
            return "";
        std::string bytes = ReadFileBytes(temp + newest);
        EXPECT_EQ(0u, bytes.find("\xEF\xBB\xBF")) << newest;
        return bytes.size() >= 3 ? bytes.substr(3) : bytes;
    }

    const std::string kApp = "LogApp";
    const std::string kOtherEntry = "OtherVendor.LogFolder";
    TempFolder dir{"run-log"};
    std::string temp = dir / "Temp\\";
    std::vector<std::string> saved;
    robot::Process process;
};

enum Setting { kPlain, kFolderAtFile, kOtherProgram, kStoredUninstall, kForeignFolder };

TEST_F(RunLogTest, EachRunTellsItsStepsAndOutcome) {
    const std::string target = ProposedFolder(kApp);
    struct Case {
        const char* what;
        Setting setting;
        bool silent;
        DWORD code;
        std::vector<std::string> lines;  // each found in the log (UTF-8)
    } cases[] = {
        {"a silent install that completes", kPlain, true, 0,
         {"mode: silent install", "settings file: ", "install folder proposed: " + Utf8Of(target),
          "install folder used: " + Utf8Of(target), "files: 4 entries in the settings file, 5 new files",
          "install record and uninstall entry written: HKLM\\", "exit code 0: finished"}},
        {"a folder where a file lands, silent", kFolderAtFile, true, 3,
         {"failed: " + Utf8Of(target) + "Mail.exe: error ", "the run was taken back: nothing was changed",
          "exit code 3: "}},
        {"a folder where a file lands, interactive", kFolderAtFile, false, 3,
         {"mode: interactive install", "failed: " + Utf8Of(target) + "Mail.exe: error ", "exit code 3: "}},
        {"a folder holding another program", kOtherProgram, true, 6,
         {"refused: the folder holds another program's install: " + Utf8Of(target), "exit code 6: "}},
        {"the stored uninstall", kStoredUninstall, false, 0,
         {"mode: uninstall", "uninstall of LogApp: 4 files listed", "uninstall done", "exit code 0: finished"}},
        {"a package in a folder named outside the code page", kForeignFolder, true, 0,
         {"program: " + Utf8(Wide(dir.Path()) + kForeignName + L"\\SETUP.EXE"), "exit code 0: finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        FixtureApp app = MakeApp(dir, kApp);
        std::vector<std::string> boxes;
        if (c.setting == kFolderAtFile)
            MakeDirs(target + "Mail.exe\\");
        if (c.setting == kOtherProgram) {
            MakeDirs(target);
            WriteFileBytes(target + "Other.exe", "another publisher's program");
            WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), "DisplayName", "Other Mail",
                           ProgramUnderTestView());
            WriteRegString(HKEY_LOCAL_MACHINE, UninstallEntry(kOtherEntry), "InstallLocation", target,
                           ProgramUnderTestView());
        }
        if (c.setting == kForeignFolder) {
            std::wstring foreign = Wide(dir.Path()) + kForeignName + L"\\";
            MakeDirsWide(foreign);
            MakeFixtureApp(ShortForm(foreign), Settings(kApp),
                           {{"Mail.exe", "mail program"}, {"Help.txt", "help"}, {"Mail.ini", "settings"}});
            ASSERT_TRUE(process.StartWide(foreign + L"SETUP.EXE", L"s", foreign));
            EXPECT_EQ(c.code, FinishRun(process, true));
        } else if (c.setting == kStoredUninstall) {
            ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
            ASSERT_EQ(0u, FinishRun(process, true));
            RunStoredUninstall(kApp);
            EXPECT_EQ(2u, Logs().size());
        } else {
            ASSERT_TRUE(process.Start(app.setupExe, c.silent ? "s" : "", app.folder));
            EXPECT_EQ(c.code, FinishRun(process, c.silent, &boxes));
        }
        std::string log = NewestLog();
        EXPECT_NE(std::string::npos, log.find("setup program, version ")) << log;
        EXPECT_NE(std::string::npos, log.find("command line: ")) << log;
        EXPECT_NE(std::string::npos, log.find(", code page ")) << log;
        for (const std::string& line : c.lines)
            EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
        // A failure names the system's error number and its own text for it.
        size_t failed = log.find("failed: ");
        if (failed != std::string::npos) {
            size_t at = log.find(": error ", failed);
            ASSERT_NE(std::string::npos, at) << log;
            DWORD error = std::stoul(log.substr(at + 8));
            EXPECT_NE(0u, error);
            EXPECT_EQ(at, log.find(": error " + std::to_string(error) + ": " + SystemText(error), failed)) << log;
        }
        // Not a line per file: a handful of lines whatever the package.
        EXPECT_GT(40, std::count(log.begin(), log.end(), '\n')) << log;
        // The interactive failure box names the log after its usual text.
        if (!c.silent && c.code != 0) {
            ASSERT_FALSE(boxes.empty());
            const std::string& box = boxes.back();
            size_t at = box.find(Ansi("The log of this run: ") + temp + "Setup LogApp ");
            if (IsJapaneseCodePage())
                at = box.find(Ansi("このセットアップの記録: ") + temp + "Setup LogApp ");
            EXPECT_NE(std::string::npos, at) << box;
            EXPECT_LT(0u, at) << box;
        }
        if (c.setting == kForeignFolder)
            RemoveTreeWide(Wide(dir.Path()) + kForeignName);
    }
}

// The start of a log of an earlier run on that day of January 2001, as the program writes it.
std::string EarlierLog(int day) {
    char stamp[32];
    wsprintfA(stamp, "2001-01-%02d 09:00:00.000 ", day);
    return std::string("\xEF\xBB\xBF") + stamp + "setup program, version 1.0.0.0\r\n" + stamp +
           "exit code 0: finished\r\n";
}

// The eleventh run leaves ten logs of its product: the oldest goes; the logs of another product,
// even one whose name starts the same, and files that only look alike stay.
TEST_F(RunLogTest, OnlyTheNewestTenOfTheProductStay) {
    std::vector<std::string> earlier;
    for (int day = 1; day <= 10; ++day) {
        char name[64];
        wsprintfA(name, "Setup LogApp 2001-01-%02d #%d.log", day, 11 - day);
        earlier.push_back(name);
        WriteFileBytes(temp + name, EarlierLog(day));
        SetWriteTime(temp + name, 2001, 1, static_cast<WORD>(day));
    }
    const char* others[] = {"Setup LogAppTwo 2000-01-01 #1.log", "Setup LogApp Two 2000-01-01 #1.log",
                            "Setup LogApp notes.log", "Setup LogApp 2000-01-01 #1.txt"};
    for (const char* other : others) {
        WriteFileBytes(temp + other, EarlierLog(1) + "not this product's log");
        SetWriteTime(temp + other, 2000);
    }
    FixtureApp app = MakeApp(dir, kApp);
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    EXPECT_EQ(0u, FinishRun(process, true));

    std::vector<std::string> logs = Logs();
    std::vector<std::string> expected(earlier.begin() + 1, earlier.end());
    expected.push_back("Setup LogApp " + Today() + " #1.log");
    for (const std::string other : {others[1], others[2]})  // named like its logs, but not one
        expected.push_back(other);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, logs);
    for (const char* other : others)
        EXPECT_EQ(EarlierLog(1) + "not this product's log", ReadFileBytes(temp + other)) << other;
}

// Links planted at the names the next log would take are not followed: what they lead to is
// neither written nor made, and the log goes to a new name of its own.
TEST_F(RunLogTest, LinkAtTheNextNameIsNotFollowed) {
    const std::string outside = dir / "outside\\";
    MakeDirs(outside);
    WriteFileBytes(outside + "victim.txt", "the victim's text");
    std::string first = temp + "Setup LogApp " + Today() + " #1.log";
    std::string second = temp + "Setup LogApp " + Today() + " #2.log";
    ASSERT_TRUE(MakeUnixLink(first, outside + "victim.txt"));
    MakeUnixLink(second, outside + "made.log");  // a link that leads nowhere yet
    FixtureApp app = MakeApp(dir, kApp);
    ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
    EXPECT_EQ(0u, FinishRun(process, true));

    EXPECT_EQ("the victim's text", ReadFileBytes(outside + "victim.txt"));
    EXPECT_EQ(std::vector<std::string>{"victim.txt"}, ListFolder(outside));
    std::string log = NewestLog();
    EXPECT_NE(std::string::npos, log.find("exit code 0: finished")) << log;
    std::vector<std::string> logs = Logs();
    EXPECT_NE(logs.end(), std::find(logs.begin(), logs.end(), "Setup LogApp " + Today() + " #3.log"));
    RemoveUnixLink(first);
    RemoveUnixLink(second);
}

// What any user can plant in the temporary folder before a run (the system account's lets
// everyone create files) steers neither the clean-up nor the run: the newest ten of the
// program's own logs by their times stay, planted files stay as they were, a link named like an
// old log is not followed, and thousands of names neither stall the run nor cost a real log.
TEST_F(RunLogTest, WhatIsPlantedInTheFolderSteersNothing) {
    enum Plant { kNothing, kFutureNames, kLinkToDecoy, kThousandsOfNames };
    struct Case {
        const char* what;
        Plant plant;
        int runsBefore;  // real logs made before the planting
        int runsAfter;
    } cases[] = {
        {"nothing planted: after 12 runs the newest ten stay", kNothing, 0, 12},
        {"ten names dated 2099, with 2099 times, holding foreign text", kFutureNames, 3, 1},
        {"a link named like the oldest log, to a copy of a real log outside", kLinkToDecoy, 1, 10},
        {"3,000 planted names", kThousandsOfNames, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        FixtureApp app = MakeApp(dir, kApp);
        std::vector<std::string> made;  // the program's own logs, oldest first
        auto run = [&]() {
            std::vector<std::string> before = Logs();
            ASSERT_TRUE(process.Start(app.setupExe, "s", app.folder));
            EXPECT_EQ(0u, FinishRun(process, true));
            for (const std::string& name : Logs())
                if (std::find(before.begin(), before.end(), name) == before.end())
                    made.push_back(name);
        };
        for (int i = 0; i < c.runsBefore; ++i)
            run();

        std::vector<std::pair<std::string, std::string>> planted;  // name, text
        const std::string outside = dir / "outside\\";
        const std::string link = temp + "Setup LogApp 2000-01-01 #1.log";
        std::string decoy;
        if (c.plant == kFutureNames) {
            for (int n = 1; n <= 10; ++n)
                planted.push_back({"Setup LogApp 2099-12-31 #" + std::to_string(n) + ".log",
                                   "foreign text " + std::to_string(n)});
        }
        if (c.plant == kThousandsOfNames) {
            for (int n = 1; n <= 3000; ++n)
                planted.push_back({"Setup LogApp 2050-0" + std::to_string(1 + n % 9) + "-01 #" + std::to_string(n) +
                                       ".log",
                                   "foreign"});
        }
        for (const auto& file : planted) {
            WriteFileBytes(temp + file.first, file.second);
            if (c.plant == kFutureNames)
                SetWriteTime(temp + file.first, 2099);
        }
        if (c.plant == kLinkToDecoy) {
            // The decoy begins as a real log does: only the link itself gives it away.
            MakeDirs(outside);
            decoy = ReadFileBytes(temp + made.front());
            WriteFileBytes(outside + "decoy.log", decoy);
            SetWriteTime(outside + "decoy.log", 2000);
            ASSERT_TRUE(MakeUnixLink(link, outside + "decoy.log"));
        }

        DWORD start = GetTickCount();
        for (int i = 0; i < c.runsAfter; ++i)
            run();
        if (c.plant == kThousandsOfNames)
            std::printf("%d runs with 3,000 planted names took %lu ms\n", c.runsAfter, GetTickCount() - start);

        ASSERT_EQ(static_cast<size_t>(c.runsBefore + c.runsAfter), made.size());
        std::vector<std::string> expected(made.size() > 10 ? made.end() - 10 : made.begin(), made.end());
        std::set<std::string> plantedNames;
        for (const auto& file : planted)
            plantedNames.insert(file.first);
        if (c.plant == kLinkToDecoy)
            plantedNames.insert(link.substr(temp.size()));
        std::vector<std::string> own;
        size_t plantedLeft = 0;
        for (const std::string& name : Logs()) {
            if (plantedNames.count(name))
                ++plantedLeft;
            else
                own.push_back(name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, own);
        EXPECT_EQ(plantedNames.size(), plantedLeft);
        std::vector<std::string> changed;
        for (const auto& file : planted)
            if (ReadFileBytes(temp + file.first) != file.second)
                changed.push_back(file.first);
        EXPECT_EQ(0u, changed.size()) << "the first: " << (changed.empty() ? "" : changed.front());
        if (c.plant == kLinkToDecoy) {
            EXPECT_EQ(decoy, ReadFileBytes(outside + "decoy.log"));
            EXPECT_EQ(std::vector<std::string>{"decoy.log"}, ListFolder(outside));
            RemoveUnixLink(link);
        }
    }
}

}  // namespace

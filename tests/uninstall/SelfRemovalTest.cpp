// The self-removal: the program moved aside, the removal batch's exact text, and the batch
// really run by Wine's command interpreter.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "uninstall/RemovalBatch.h"
#include "uninstall/AsideCopies.h"
#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallMessage.h"

using namespace testing_support;

namespace {

std::string PathFileNameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

std::string Batch(const std::string& module, const std::string& aside, const std::string& asideName,
                  const std::string& folder, const std::string& batch) {
    return ":Rename\r\nif not exist \"" + aside + "\" ren \"" + module + "\" \"" + asideName + "\"\r\nif not exist \"" +
           aside + "\" goto Rename\r\n:Repeat\r\ndel \"" + aside + "\"\r\nif exist \"" + aside +
           "\" goto Repeat\r\nrmdir \"" + folder + "\"\r\ndel \"" + batch + "\"\r\n";
}

TEST(RemovalBatchTest, EveryPathQuoted) {
    std::string dbcs = Ansi("C:\\表示\\SETUP.EXE");
    std::string dbcsAside = Ansi("C:\\表示\\~DS1.tmp");
    std::string longest = "C:\\" + std::string(246, 'x') + "\\SETUP.EXE";
    ASSERT_EQ(259u, longest.size());
    std::string longFolder = longest.substr(0, 249);
    struct Case { std::string module, aside, batch, expected; } cases[] = {
        {"C:\\Program Files\\Pub\\App\\SETUP.EXE", "C:\\Program Files\\Pub\\App\\~DS1A.tmp", "\\DelUS.bat",
         Batch("C:\\Program Files\\Pub\\App\\SETUP.EXE", "C:\\Program Files\\Pub\\App\\~DS1A.tmp", "~DS1A.tmp",
               "C:\\Program Files\\Pub\\App", "\\DelUS.bat")},
        {"C:\\50% off\\%PATH%\\SETUP.EXE", "C:\\50% off\\%PATH%\\~DS2.tmp", "\\DelUS.bat",
         Batch("C:\\50%% off\\%%PATH%%\\SETUP.EXE", "C:\\50%% off\\%%PATH%%\\~DS2.tmp", "~DS2.tmp",
               "C:\\50%% off\\%%PATH%%", "\\DelUS.bat")},
        // Without a free name the program's own path is the one deleted.
        {"D:\\SETUP.EXE", "D:\\SETUP.EXE", "C:\\t\\100%.bat",
         Batch("D:\\SETUP.EXE", "D:\\SETUP.EXE", "SETUP.EXE", "D:", "C:\\t\\100%%.bat")},
        {dbcs, dbcsAside, "\\DelUS.bat", Batch(dbcs, dbcsAside, "~DS1.tmp", dbcs.substr(0, dbcs.size() - 10), "\\DelUS.bat")},
        {longest, longFolder + "\\~DS3.tmp", "\\DelUS.bat",
         Batch(longest, longFolder + "\\~DS3.tmp", "~DS3.tmp", longFolder, "\\DelUS.bat")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, std::string(RemovalBatchText(c.module.c_str(), c.aside.c_str(), c.batch.c_str())))
            << c.module;
}

TEST(RemovalBatchTest, WriteReplacesAnOlderBatch) {
    TempFolder dir{"batch"};
    std::string batch = dir / "DelUS.bat";
    WriteFileBytes(batch, std::string(2000, 'x'));
    ASSERT_TRUE(WriteRemovalBatch("C:\\Mail App\\SETUP.EXE", "C:\\Mail App\\~DS1.tmp", batch.c_str()));
    EXPECT_EQ(Batch("C:\\Mail App\\SETUP.EXE", "C:\\Mail App\\~DS1.tmp", "~DS1.tmp", "C:\\Mail App", batch),
              ReadFileBytes(batch));
    EXPECT_FALSE(WriteRemovalBatch("C:\\Mail App\\SETUP.EXE", "C:\\Mail App\\~DS1.tmp",
                                   (dir / "missing\\DelUS.bat").c_str()));
}

// Runs the batch with Wine's cmd, its output discarded, and returns the interpreter's process.
HANDLE RunBatchQuietly(const std::string& batch) {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, NULL);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "cmd /c \"" + batch + "\"";
    BOOL started = CreateProcessA(NULL, &commandLine[0], NULL, NULL, TRUE, 0, NULL, "C:\\", &startup, &process);
    CloseHandle(nul);
    if (!started)
        return NULL;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Where the program cannot be renamed while it runs, the batch renames it once the ending
// process lets go; where the program moved itself aside first, a setup program installed at
// its old path meanwhile stays. The cases run side by side, so that they share one wait.
TEST(RemovalBatchTest, RemovesTheProgramOnceFreeThenTheEmptyFolderThenItself) {
    struct Case { const char* folder; bool leftover; bool movedAside; } cases[] = {
        {"Mail App", false, false}, {"50% off %PATH%", false, false}, {"Mail App", true, false},
        {"Mail App", false, true},
    };
    struct Run {
        TempFolder dir{"batch"};
        std::string folder, program, aside, batch;
        HANDLE holder = INVALID_HANDLE_VALUE, interpreter = NULL;
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (const auto& c : cases) {
        runs.emplace_back(new Run);
        Run& run = *runs.back();
        run.folder = run.dir / c.folder;
        run.program = run.folder + "\\SETUP.EXE";
        run.aside = run.folder + "\\~DS1.tmp";
        run.batch = run.dir / "DelUS.bat";
        MakeDirs(run.folder);
        ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), run.program.c_str(), FALSE));
        if (c.leftover)
            WriteFileBytes(run.folder + "\\user.dat", "mail");
        if (c.movedAside) {
            ASSERT_TRUE(MoveFileA(run.program.c_str(), run.aside.c_str()));
            WriteFileBytes(run.program, "installed again");
        }
        ASSERT_TRUE(WriteRemovalBatch(run.program.c_str(), run.aside.c_str(), run.batch.c_str()));

        // The ending program still holds its file: the batch keeps trying.
        std::string held = c.movedAside ? run.aside : run.program;
        run.holder = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, run.holder);
        run.interpreter = RunBatchQuietly(run.batch);
        ASSERT_NE(nullptr, run.interpreter);
    }
    Sleep(1500);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = *runs[i];
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(run.interpreter, 0)) << cases[i].folder;
        EXPECT_TRUE(PathExists(cases[i].movedAside ? run.aside : run.program)) << cases[i].folder;
        EXPECT_TRUE(PathExists(run.batch)) << cases[i].folder;
        CloseHandle(run.holder);
    }

    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const Run& run = *runs[i];
        EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(run.interpreter, 20000)) << c.folder;
        CloseHandle(run.interpreter);
        EXPECT_FALSE(PathExists(run.aside)) << c.folder;
        if (c.movedAside)
            EXPECT_EQ("installed again", ReadFileBytes(run.program)) << c.folder;
        else
            EXPECT_FALSE(PathExists(run.program)) << c.folder;
        bool folderStays = c.leftover || c.movedAside;
        EXPECT_EQ(folderStays, PathExists(run.folder)) << c.folder;
        EXPECT_EQ(c.leftover, PathExists(run.folder + "\\user.dat")) << c.folder;
        EXPECT_FALSE(PathExists(run.batch)) << c.folder;
    }
}

TEST(RemovalBatchTest, StartedHiddenItRemovesEverything) {
    TempFolder dir{"batch"};
    std::string folder = dir / "Pub App";
    std::string program = folder + "\\SETUP.EXE";
    std::string batch = dir / "DelUS.bat";
    MakeDirs(folder);
    ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(WriteRemovalBatch(program.c_str(), (folder + "\\~DS1.tmp").c_str(), batch.c_str()));
    bool started = RunRemovalBatch(batch.c_str());
    // The launcher raises the ending process; this one goes on as before.
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    ASSERT_TRUE(started);
    EXPECT_TRUE(robot::WaitFor([&] { return !PathExists(batch); }));
    EXPECT_FALSE(PathExists(program));
    EXPECT_FALSE(PathExists(folder));
    EXPECT_FALSE(RunRemovalBatch((dir / "missing.bat").c_str()));
}

// The program moves to a name of its own and only that is deleted at the next start, so a
// setup program installed into the folder again before then stays.
TEST(SelfRemovalTest, OnTheNtFamilyTheProgramMovesAsideAndThatIsDeletedAtTheNextStart) {
    PendingRenames pending;
    TempFolder dir{"self"};
    std::string folder = dir / "Pub App\\";
    std::string program = folder + "SETUP.EXE";
    MakeDirs(folder);
    ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), program.c_str(), FALSE));
    DeleteFileA("C:\\DelUS.bat");
    ScheduleProgramRemoval(program.c_str());
    EXPECT_FALSE(PathExists(program));
    EXPECT_EQ(0, pending.AddedDeletions(program));
    std::vector<std::string> deletions = pending.AddedDeletionsIn(folder);
    ASSERT_EQ(1u, deletions.size());
    EXPECT_TRUE(PathExists(deletions[0]));
    EXPECT_EQ(std::vector<std::string>{PathFileNameOf(deletions[0])}, ListFolder(folder));
    EXPECT_FALSE(PathExists("C:\\DelUS.bat"));
}

// A program that cannot be moved (its file held without delete sharing) is deleted by its path.
TEST(SelfRemovalTest, AProgramThatCannotMoveIsDeletedByItsPath) {
    PendingRenames pending;
    TempFolder dir{"self"};
    std::string program = dir / "SETUP.EXE";
    ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), program.c_str(), FALSE));
    HANDLE holder = CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    ScheduleProgramRemoval(program.c_str());
    CloseHandle(holder);
    EXPECT_EQ(1, pending.AddedDeletions(program));
    EXPECT_EQ(std::vector<std::string>{"SETUP.EXE"}, ListFolder(dir.Path()));
}

// The schedule's value as the system keeps it, wide.
std::wstring WideRenameSchedule() {
    HKEY key;
    std::wstring value;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    if (RegQueryValueExW(key, L"PendingFileRenameOperations", NULL, NULL, NULL, &size) == ERROR_SUCCESS) {
        value.resize(size / sizeof(wchar_t) + 1);
        RegQueryValueExW(key, L"PendingFileRenameOperations", NULL, NULL, reinterpret_cast<BYTE*>(&value[0]), &size);
        value.resize(size / sizeof(wchar_t));
    }
    RegCloseKey(key);
    return value;
}

// The copies earlier uninstalls moved aside go, with their deletions; a copy still held, other
// programs' deletions (one named outside the code page among them, which must stay whole) and
// a copy in another folder stay. Then the program moves aside itself.
TEST(SelfRemovalTest, EarlierMovedAsideCopiesAreReclaimed) {
    PendingRenames pending;
    TempFolder dir{"reclaim"};
    std::string folder = dir / "App\\", other = dir / "Other\\";
    std::string free = folder + "~DS1A.tmp", held = folder + "~DS2B.tmp", foreign = folder + "Foreign.tmp",
                elsewhere = other + "~DS3C.tmp", program = folder + "SETUP.EXE";
    for (const std::string& path : {free, held, foreign, elsewhere}) {
        WriteFileBytes(path, "earlier");
        ASSERT_TRUE(MoveFileExA(path.c_str(), NULL, MOVEFILE_DELAY_UNTIL_REBOOT)) << path;
    }
    wchar_t widePath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, other.c_str(), -1, widePath, MAX_PATH);
    std::wstring outside = std::wstring(widePath) + L"\uBC1B\uC740 \u2709.tmp";
    HANDLE file = CreateFileW(outside.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    ASSERT_TRUE(MoveFileExW(outside.c_str(), NULL, MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), program.c_str(), FALSE));
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ReclaimMovedAsideCopies(folder.c_str());
    CloseHandle(holder);
    EXPECT_FALSE(PathExists(free));
    EXPECT_NE(std::wstring::npos, WideRenameSchedule().find(L"\\??\\" + outside + L'\0'));
    ScheduleProgramRemoval(program.c_str());
    std::vector<std::string> deletions = pending.AddedDeletionsIn(folder);
    ASSERT_EQ(3u, deletions.size());
    EXPECT_EQ(held, deletions[0]);
    EXPECT_EQ(foreign, deletions[1]);
    EXPECT_EQ(0u, PathFileNameOf(deletions[2]).find("~DS")) << deletions[2];  // this run's own copy
    EXPECT_NE(held, deletions[2]);
    std::vector<std::string> left = {"Foreign.tmp", PathFileNameOf(deletions[2]), "~DS2B.tmp"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, ListFolder(folder));
    EXPECT_EQ(2u, pending.AddedDeletionsIn(other).size());
    EXPECT_EQ(elsewhere, pending.AddedDeletionsIn(other)[0]);
}

TEST(UninstallMessageTest, BackslashesBecomeLineBreaks) {
    struct Case { std::string setting, shown; } cases[] = {
        {"Done.\\Thank you.", "Done.\nThank you."},
        {"\\\\a\\", "\n\na\n"},
        {"", ""},
        {kDefaultUninstallMessage, "This program is completely uninstalled."},
        // The second byte of this character is a backslash in code page 932.
        {Ansi("ソフト\\完了"), Ansi("ソフト\n完了")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, std::string(UninstallMessageText(c.setting.c_str()))) << c.setting;
}

}  // namespace

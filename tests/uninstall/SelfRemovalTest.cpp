// The removal batch: its exact text, and the batch really run by Wine's command interpreter.
#include <gtest/gtest.h>
#include <string>
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "uninstall/RemovalBatch.h"
#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallMessage.h"

using namespace testing_support;

namespace {

std::string Batch(const std::string& module, const std::string& folder, const std::string& batch) {
    return ":Repeat\r\ndel \"" + module + "\"\r\nif exist \"" + module + "\" goto Repeat\r\nrmdir \"" + folder +
           "\"\r\ndel \"" + batch + "\"\r\n";
}

TEST(RemovalBatchTest, FiveLinesWithEveryPathQuoted) {
    std::string dbcs = Ansi("C:\\表示\\SETUP.EXE");
    struct Case { std::string module, batch, expected; } cases[] = {
        {"C:\\Program Files\\Pub\\App\\SETUP.EXE", "\\DelUS.bat",
         Batch("C:\\Program Files\\Pub\\App\\SETUP.EXE", "C:\\Program Files\\Pub\\App", "\\DelUS.bat")},
        {"C:\\50% off\\%PATH%\\SETUP.EXE", "\\DelUS.bat",
         Batch("C:\\50%% off\\%%PATH%%\\SETUP.EXE", "C:\\50%% off\\%%PATH%%", "\\DelUS.bat")},
        {"D:\\SETUP.EXE", "C:\\t\\100%.bat", Batch("D:\\SETUP.EXE", "D:", "C:\\t\\100%%.bat")},
        {dbcs, "\\DelUS.bat", Batch(dbcs, dbcs.substr(0, dbcs.size() - 10), "\\DelUS.bat")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, std::string(RemovalBatchText(c.module.c_str(), c.batch.c_str()))) << c.module;

    std::string longest = "C:\\" + std::string(246, 'x') + "\\SETUP.EXE";
    ASSERT_EQ(259u, longest.size());
    EXPECT_EQ(60 + 2 * 259 + 249 + 10, RemovalBatchText(longest.c_str(), "\\DelUS.bat").GetLength());
}

TEST(RemovalBatchTest, WriteReplacesAnOlderBatch) {
    TempFolder dir{"batch"};
    std::string batch = dir / "DelUS.bat";
    WriteFileBytes(batch, std::string(2000, 'x'));
    ASSERT_TRUE(WriteRemovalBatch("C:\\Mail App\\SETUP.EXE", batch.c_str()));
    EXPECT_EQ(Batch("C:\\Mail App\\SETUP.EXE", "C:\\Mail App", batch), ReadFileBytes(batch));
    EXPECT_FALSE(WriteRemovalBatch("C:\\Mail App\\SETUP.EXE", (dir / "missing\\DelUS.bat").c_str()));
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

TEST(RemovalBatchTest, RemovesTheProgramOnceFreeThenTheEmptyFolderThenItself) {
    struct Case { const char* folder; bool leftover; } cases[] = {
        {"Mail App", false}, {"50% off %PATH%", false}, {"Mail App", true},
    };
    for (const auto& c : cases) {
        TempFolder dir{"batch"};
        std::string folder = dir / c.folder;
        std::string program = folder + "\\SETUP.EXE";
        std::string batch = dir / "DelUS.bat";
        MakeDirs(folder);
        ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), program.c_str(), FALSE));
        if (c.leftover)
            WriteFileBytes(folder + "\\user.dat", "mail");
        ASSERT_TRUE(WriteRemovalBatch(program.c_str(), batch.c_str()));

        // The ending program still holds its file: the batch keeps trying.
        HANDLE held = CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        HANDLE interpreter = RunBatchQuietly(batch);
        ASSERT_NE(nullptr, interpreter);
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(interpreter, 1500)) << c.folder;
        EXPECT_TRUE(PathExists(program)) << c.folder;
        EXPECT_TRUE(PathExists(batch)) << c.folder;
        CloseHandle(held);

        EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(interpreter, 20000)) << c.folder;
        CloseHandle(interpreter);
        EXPECT_FALSE(PathExists(program)) << c.folder;
        EXPECT_EQ(c.leftover, PathExists(folder)) << c.folder;
        EXPECT_EQ(c.leftover, PathExists(folder + "\\user.dat")) << c.folder;
        EXPECT_FALSE(PathExists(batch)) << c.folder;
    }
}

TEST(RemovalBatchTest, StartedHiddenItRemovesEverything) {
    TempFolder dir{"batch"};
    std::string folder = dir / "Pub App";
    std::string program = folder + "\\SETUP.EXE";
    std::string batch = dir / "DelUS.bat";
    MakeDirs(folder);
    ASSERT_TRUE(CopyFileA(FixtureMainExe().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(WriteRemovalBatch(program.c_str(), batch.c_str()));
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

TEST(SelfRemovalTest, OnTheNtFamilyTheProgramIsDeletedAtTheNextStart) {
    PendingRenames pending;
    char module[MAX_PATH] = "";
    GetModuleFileNameA(NULL, module, MAX_PATH);
    DeleteFileA("C:\\DelUS.bat");
    ScheduleSelfRemoval();
    EXPECT_EQ(1, pending.AddedDeletions(module));
    EXPECT_FALSE(PathExists("C:\\DelUS.bat"));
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

// The whole install in-process, without a window: what is shown and opened, and in which
// order against what is already on disk and in the registry at that moment.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "install/Install.h"
#include "install/RecordingObserver.h"
#include "support/TestSupport.h"
#include "uninstall/PendingRenames.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const char kTitle[] = "SequenceTestApp";
const char kProduct[] = "Sequence Test";

// Each event with what exists when it happens: the uninstall entry, the desktop shortcut,
// the mail client and the Start-menu group.
class ProbingObserver : public install_test::RecordingObserver {
public:
    void FilesInstalled() override {
        RecordingObserver::FilesInstalled();
        events.back() += State();
    }
    void LinkStageFailed(const char* message) override {
        RecordingObserver::LinkStageFailed(message);
        events.back() += State();
    }
    void InstallCompleted(const CompletionNotes& notes) override {
        RecordingObserver::InstallCompleted(notes);
        events.back() += State();
    }
    void Open(const char* path) override {
        RecordingObserver::Open(path);
        events.back() += State();
    }

private:
    static std::string State() {
        std::string state;
        if (RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kTitle))
            state += " entry";
        if (PathExists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + kProduct + ".lnk"))
            state += " desktop";
        if (RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kClientsKey) + "Mail\\" + kProduct))
            state += " client";
        if (IsDirectory(SpecialFolder(CSIDL_PROGRAMS) + kProduct))
            state += " group";
        return " [" + (state.empty() ? state : state.substr(1)) + "]";
    }
};

class InstallSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        context.AppTitle = kTitle;
        context.Vender = "Sequence Pub";
        context.Product = kProduct;
        context.Client = "Mail";
        context.ProgId = kTitle;
        context.ExePath = (source / "SETUP.EXE").c_str();
        context.ExeFolder = source.Path().c_str();
        context.OsVersion.dwMajorVersion = 5;
        for (const char* entry : {"Mail.exe", "Readme.txt"}) {
            context.FileList.AddTail(entry);
            WriteFileBytes(source / entry, entry);
        }
        context.FileCount = 2;
        context.GroupList.AddTail("Mail.exe>Mail");
        WriteFileBytes(source / "SETUP.EXE", "setup program");
        WriteFileBytes(source / "SETUP.INF", "[Settings]\n");
    }
    void TearDown() override { Clean(); }
    void Clean() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kTitle);
        DeleteRegTree(HKEY_LOCAL_MACHINE, std::string(kClientsKey) + "Mail\\" + kProduct);
        DeleteFileA((SpecialFolder(CSIDL_DESKTOPDIRECTORY) + kProduct + ".lnk").c_str());
        RemoveTree(SpecialFolder(CSIDL_PROGRAMS) + kProduct);
    }
    InstallResult Run(InstallRequest& request) {
        return InstallApplication(context, (source / "SETUP.INF").c_str(), request, observer);
    }

    TempFolder source{"sequence-source"};
    TempFolder dir{"sequence"};
    std::string target = dir / "Target";  // typed without its backslash
    SetupContext context;
    ProbingObserver observer;
};

TEST_F(InstallSequenceTest, InteractiveRunShowsAndOpensInOrder) {
    std::string group = SpecialFolder(CSIDL_PROGRAMS) + kProduct + "\\";
    struct Case {
        bool startMenu;
        DWORD major;
        std::vector<std::string> events;
    } cases[] = {
        // Below 6 the group folder is opened; from 6 on it is not.
        {true, 5, {"files installed [entry]", "open " + group + " [entry desktop client group]",
                   "completed [entry desktop client group]", "open " + target + "\\Readme.txt [entry desktop client group]"}},
        {true, 6, {"files installed [entry]", "completed [entry desktop client group]",
                   "open " + target + "\\Readme.txt [entry desktop client group]"}},
        // Without the group the target folder is opened instead, before the completion.
        {false, 5, {"files installed [entry]", "open " + target + "\\ [entry desktop client]",
                    "completed [entry desktop client]", "open " + target + "\\Readme.txt [entry desktop client]"}},
    };
    for (const auto& c : cases) {
        Clean();
        observer = ProbingObserver();
        context.OsVersion.dwMajorVersion = c.major;
        InstallRequest request = {target.c_str(), {false, true, c.startMenu, false}, "Bye"};
        EXPECT_EQ(kInstallFinished, Run(request)) << c.major;
        EXPECT_EQ(c.events, observer.events) << c.startMenu << " " << c.major;
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), observer.positions);
        EXPECT_STREQ((target + "\\").c_str(), request.targetFolder);
        EXPECT_EQ("Mail.exe", ReadFileBytes(target + "\\Mail.exe"));
        EXPECT_TRUE(PathExists(target + "\\SETUP.INF"));
    }
}

TEST_F(InstallSequenceTest, SilentRunShowsNothing) {
    context.Silent = true;
    InstallRequest request = {target.c_str(), {false, true, true, false}, "Bye"};
    EXPECT_EQ(kInstallFinished, Run(request));
    EXPECT_EQ((std::vector<std::string>{"files installed [entry]"}), observer.events);
    EXPECT_TRUE(PathExists(SpecialFolder(CSIDL_PROGRAMS) + kProduct + "\\Mail.lnk"));

    // A group link that cannot be saved shows no box, which nobody could answer: the outcome
    // says it instead. Interactively the box is shown in its place in the order.
    for (bool silent : {true, false}) {
        Clean();
        observer = ProbingObserver();
        context.Silent = silent;
        context.GroupList.RemoveAll();
        context.GroupList.AddTail(("Mail.exe>" + std::string(250, 'n')).c_str());
        EXPECT_EQ(kInstallIncomplete, Run(request));
        std::vector<std::string> expected = {"files installed [entry]"};
        if (!silent) {
            expected.push_back("box Save failed! [entry desktop client group]");
            expected.push_back("open " + SpecialFolder(CSIDL_PROGRAMS) + kProduct + "\\ [entry desktop client group]");
            expected.push_back("completed, shortcuts missing [entry desktop client group]");
            expected.push_back("open " + target + "\\Readme.txt [entry desktop client group]");
        }
        EXPECT_EQ(expected, observer.events) << silent;
    }
}

TEST_F(InstallSequenceTest, FailuresEndOrMarkTheRun) {
    // A folder that cannot be created: nothing else happens, and the text keeps its backslash.
    InstallRequest unreachable = {"Q:\\no such drive\\App", {true, true, true, false}, "Bye"};
    EXPECT_EQ(kInstallFolderFailed, Run(unreachable));
    EXPECT_STREQ("Q:\\no such drive\\App\\", unreachable.targetFolder);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(observer.positions.empty());
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kTitle));

    // A program that cannot be copied (a folder stands in its place): told at once and again
    // at the end, in place of the completion message, and nothing of the run stays. A silent
    // run shows nothing and ends the same way.
    MakeDirs(target + "\\Mail.exe");
    std::string denied = std::to_string(ERROR_ACCESS_DENIED);
    for (bool silent : {false, true}) {
        Clean();
        observer = ProbingObserver();
        context.Silent = silent;
        InstallRequest request = {target.c_str(), {false, true, false, false}, "Bye"};
        EXPECT_EQ(kInstallUndone, Run(request));
        std::vector<std::string> expected = {"files installed []"};
        if (!silent)
            expected = {"copy failed Mail.exe:" + denied, "files installed []", "undone Mail.exe:" + denied};
        EXPECT_EQ(expected, observer.events) << silent;
        EXPECT_EQ((std::vector<std::string>{"Mail.exe"}), ListFolder(target)) << silent;
    }
}

// Every value of a registry key, as "name=bytes" lines.
std::string KeyValues(const std::string& path) {
    std::string text;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "no key";
    char name[256];
    BYTE data[2048];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof(name), size = sizeof(data), type = 0;
        if (RegEnumValueA(key, index, name, &nameLength, NULL, &type, data, &size) != ERROR_SUCCESS)
            break;
        text += std::string(name) + "=" + std::string(reinterpret_cast<char*>(data), size) + "\n";
    }
    RegCloseKey(key);
    return text;
}

// Version 1 installed, version 2 fails on the way: a file that cannot be placed, a record or an
// uninstall entry that cannot be written. The folder, its attributes, the entry and the record
// stay version 1's.
TEST_F(InstallSequenceTest, FailedUpgradeLeavesTheEarlierVersion) {
    std::string folder = target + "\\";
    std::string entry = std::string(kUninstallKey) + "\\" + kTitle;
    struct Case {
        const char* what;
        std::string blocked;  // a folder made where version 2 needs to write, or none
        bool entryLocked;
        std::string failure;
    } cases[] = {
        {"file", folder + "New.dll", false, "New.dll:" + std::to_string(ERROR_ACCESS_DENIED)},
        {"record", folder + "SETUP.REC.~tmp", false, "SETUP.REC:" + std::to_string(ERROR_ACCESS_DENIED)},
        {"entry", "", true, "HKLM\\" + entry + ":" + std::to_string(ERROR_ACCESS_DENIED)},
    };
    for (const auto& c : cases) {
        RemoveTree(folder);
        Clean();
        context.FileList.RemoveAll();
        context.FileList.AddTail("Mail.exe");
        context.FileList.AddTail("Readme.txt");
        WriteFileBytes(source / "Mail.exe", "mail 1");
        WriteFileBytes(source / "Readme.txt", "readme 1");
        InstallRequest request = {target.c_str(), {false, false, false, false}, "Bye"};
        ASSERT_EQ(kInstallFinished, Run(request));
        SetFileAttributesA((folder + "Readme.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        std::string record = ReadFileBytes(folder + "SETUP.REC");
        std::string values = KeyValues(entry);

        context.FileList.AddTail("New.dll");
        WriteFileBytes(source / "Mail.exe", "mail 2 is longer");
        WriteFileBytes(source / "Readme.txt", "readme 2");
        WriteFileBytes(source / "New.dll", "new");
        if (!c.blocked.empty())
            MakeDirs(c.blocked);
        DenyRegValueWrites(HKEY_LOCAL_MACHINE, entry, c.entryLocked);
        observer = ProbingObserver();
        EXPECT_EQ(kInstallUndone, Run(request)) << c.what;
        EXPECT_EQ(std::vector<std::string>({"files installed [entry client]", "undone " + c.failure}), observer.events)
            << c.what;
        if (!c.blocked.empty())
            RemoveTree(c.blocked);
        DenyRegValueWrites(HKEY_LOCAL_MACHINE, entry, false);
        EXPECT_EQ(std::vector<std::string>({"Mail.exe", "Readme.txt", "SETUP.EXE", "SETUP.INF", "SETUP.REC"}),
                  ListFolder(folder)) << c.what;
        EXPECT_EQ("mail 1", ReadFileBytes(folder + "Mail.exe")) << c.what;
        EXPECT_EQ("readme 1", ReadFileBytes(folder + "Readme.txt")) << c.what;
        EXPECT_TRUE(GetFileAttributesA((folder + "Readme.txt").c_str()) & FILE_ATTRIBUTE_READONLY) << c.what;
        EXPECT_EQ(record, ReadFileBytes(folder + "SETUP.REC")) << c.what;
        EXPECT_EQ(values, KeyValues(entry)) << c.what;
        SetFileAttributesA((folder + "Readme.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(InstallSequenceTest, SetupProgramNotPlacedTakesTheRunBack) {
    // The setup program's target is a folder: no uninstaller could run, so nothing may stay
    // of this run but what was there before it.
    std::string kept = dir / "Target\\Docs\\Kept.txt";
    MakeDirs(dir / "Target\\Docs");
    WriteFileBytes(kept, "user's");
    MakeDirs(target + "\\SETUP.EXE");
    context.FileList.AddTail("Guide.txt>Docs\\Deep\\Guide.txt");
    WriteFileBytes(source / "Guide.txt", "guide");
    for (bool silent : {false, true}) {
        observer = ProbingObserver();
        context.Silent = silent;
        InstallRequest request = {target.c_str(), {true, true, true, false}, "Bye"};
        EXPECT_EQ(kInstallUndone, Run(request));
        std::vector<std::string> expected = {"files installed []"};
        if (!silent)
            expected.push_back("undone SETUP.EXE:" + std::to_string(ERROR_ACCESS_DENIED));
        EXPECT_EQ(expected, observer.events) << silent;
        EXPECT_FALSE(PathExists(target + "\\Mail.exe"));
        EXPECT_FALSE(PathExists(target + "\\Readme.txt"));
        EXPECT_FALSE(PathExists(target + "\\SETUP.INF"));
        EXPECT_FALSE(PathExists(target + "\\Docs\\Deep"));
        EXPECT_EQ("user's", ReadFileBytes(kept));
        EXPECT_TRUE(IsDirectory(target + "\\SETUP.EXE"));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kTitle));
        EXPECT_FALSE(PathExists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + kProduct + ".lnk"));
        EXPECT_FALSE(IsDirectory(SpecialFolder(CSIDL_PROGRAMS) + kProduct));
    }

    // Into a folder of its own making, the folder goes too.
    RemoveTree(target);
    WriteFileBytes(source / "SETUP.EXE", "");
    context.ExePath = (source / "NOSUCH.EXE").c_str();  // no program to copy: none in place
    InstallRequest request = {(target + "\\New\\App").c_str(), {false, false, false, false}, "Bye"};
    EXPECT_EQ(kInstallUndone, Run(request));
    EXPECT_FALSE(PathExists(target));
}

// Holds a file open without sharing, as a running program holds its executable.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : m_handle(CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL)) {}
    ~OpenFile() { Close(); }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Close() {
        if (IsOpen())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// Closes the file in use when the user is asked, as a user who closes the application does.
class ClosingObserver : public install_test::RecordingObserver {
public:
    explicit ClosingObserver(OpenFile& file) : m_file(file) {}
    bool RetryFilesInUse(const char* names) override {
        m_file.Close();
        return RecordingObserver::RetryFilesInUse(names);
    }

private:
    OpenFile& m_file;
};

TEST_F(InstallSequenceTest, FilesInUseAreReplacedAtTheRestart) {
    PendingRenames pending;
    InstallRequest request = {target.c_str(), {false, false, false, false}, "Bye"};
    ASSERT_EQ(kInstallFinished, Run(request));
    WriteFileBytes(source / "Mail.exe", "version 2");
    WriteFileBytes(source / "Readme.txt", "readme 2");
    std::string mail = target + "\\Mail.exe";
    std::string waiting = mail + ".~new";
    struct Case {
        bool silent;
        int retries;
        std::vector<std::string> events;
    } cases[] = {
        // Silent: nobody is asked, the file waits for the restart.
        {true, 0, {"files installed [entry client]"}},
        // Asked, retried once while still in use, then left to the restart.
        {false, 1, {"in use Mail.exe", "in use Mail.exe", "files installed [entry client]", "open " + target + "\\ [entry client]",
                    "completed, restart [entry client]", "open " + target + "\\Readme.txt [entry client]"}},
    };
    for (const auto& c : cases) {
        observer = ProbingObserver();
        observer.retries = c.retries;
        context.Silent = c.silent;
        OpenFile running(mail);
        ASSERT_TRUE(running.IsOpen());
        EXPECT_EQ(kInstallRestartNeeded, Run(request)) << c.silent;
        EXPECT_EQ(c.events, observer.events) << c.silent;
        running.Close();
        EXPECT_EQ("Mail.exe", ReadFileBytes(mail));
        EXPECT_EQ("version 2", ReadFileBytes(waiting));
        EXPECT_EQ("readme 2", ReadFileBytes(target + "\\Readme.txt"));
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kTitle));
    }
    // Listed once, however many runs leave the waiting file over the target.
    EXPECT_EQ((std::vector<std::string>{waiting + ">" + mail}), pending.AddedRenamesInto(target + "\\"));

    // The application closed when the user is asked: the retry places the file now, and the
    // replacement left waiting by the earlier runs is taken back.
    OpenFile running(mail);
    ClosingObserver closing(running);
    closing.retries = 1;
    context.Silent = false;
    EXPECT_EQ(kInstallFinished, InstallApplication(context, (source / "SETUP.INF").c_str(), request, closing));
    EXPECT_EQ("version 2", ReadFileBytes(mail));
    EXPECT_FALSE(PathExists(waiting));
    EXPECT_EQ((std::vector<std::string>{"in use Mail.exe", "files installed", "open " + target + "\\", "completed",
                                        "open " + target + "\\Readme.txt"}),
              closing.events);
}

}  // namespace

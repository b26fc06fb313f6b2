// The whole install in-process, without a window: what is shown and opened, and in which
// order against what is already on disk and in the registry at that moment.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "install/Install.h"
#include "install/RecordingObserver.h"
#include "support/TestSupport.h"
#include "util/RegistryPaths.h"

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
    void InstallCompleted() override {
        RecordingObserver::InstallCompleted();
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

TEST_F(InstallSequenceTest, SilentRunShowsOnlyTheLinkWritersBoxes) {
    context.Silent = true;
    InstallRequest request = {target.c_str(), {false, true, true, false}, "Bye"};
    EXPECT_EQ(kInstallFinished, Run(request));
    EXPECT_EQ((std::vector<std::string>{"files installed [entry]"}), observer.events);
    EXPECT_TRUE(PathExists(SpecialFolder(CSIDL_PROGRAMS) + kProduct + "\\Mail.lnk"));

    // A group link that cannot be saved is still reported, in its place in the order.
    Clean();
    observer = ProbingObserver();
    context.GroupList.RemoveAll();
    context.GroupList.AddTail(("Mail.exe>" + std::string(250, 'n')).c_str());
    EXPECT_EQ(kInstallFinished, Run(request));
    EXPECT_EQ((std::vector<std::string>{"files installed [entry]", "box Save failed! [entry desktop client group]"}),
              observer.events);
}

TEST_F(InstallSequenceTest, FailuresEndOrMarkTheRun) {
    // A folder that cannot be created: nothing else happens, and the text keeps its backslash.
    InstallRequest unreachable = {"Q:\\no such drive\\App", {true, true, true, false}, "Bye"};
    EXPECT_EQ(kInstallFolderFailed, Run(unreachable));
    EXPECT_STREQ("Q:\\no such drive\\App\\", unreachable.targetFolder);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(observer.positions.empty());
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kTitle));

    // A program that cannot be copied (a folder stands in its place) is told before the
    // files count as installed; the run goes on to its end.
    MakeDirs(target + "\\Mail.exe");
    context.Silent = true;
    InstallRequest request = {target.c_str(), {false, false, false, false}, ""};
    EXPECT_EQ(kInstallCopyFailed, Run(request));
    ASSERT_EQ(2u, observer.events.size());
    EXPECT_EQ(0u, observer.events[0].find("copy failed Mail.exe:")) << observer.events[0];
    // No uninstall message: no entry.
    EXPECT_EQ("files installed []", observer.events[1]);
    EXPECT_EQ("Readme.txt", ReadFileBytes(target + "\\Readme.txt"));
}

}  // namespace

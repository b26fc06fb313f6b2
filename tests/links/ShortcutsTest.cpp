// The shortcut steps run in-process against the prefix's real shell folders.
#include <gtest/gtest.h>
#include <shlobj.h>
#include "install/Shortcuts.h"
#include "links/LinkTestSupport.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"
#include "ui/InstallScreen.h"

using namespace testing_support;
using namespace links_test;

namespace {

const char kProduct[] = "Links Step Test";

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, NULL);
    return std::string(full, length);
}

struct StepRun {
    SetupContext* context;
    InstallOptions* options;
    std::string mainProgram, target;
};

// Both shortcut steps, as the install runs them, on a thread of their own.
std::string RunSteps(SetupContext& context, InstallOptions& options, const std::string& target) {
    StepRun run{&context, &options, target + (context.FileList.IsEmpty() ? "" : static_cast<const char*>(context.FileList.GetHead())), target};
    return RunOnThread([](void* argument) {
        StepRun* run = static_cast<StepRun*>(argument);
        LinkSession links;
        InstallScreen screen;
        CreateShortcuts(*run->context, *run->options, run->mainProgram.c_str(), links, screen);
        CreateStartMenuGroup(*run->context, *run->options, run->target.c_str(), links, screen);
    }, &run);
}

class ShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    void Clean() {
        for (const std::string& folder : {userDesktop, commonDesktop})
            DeleteFileA((folder + kProduct + ".lnk").c_str());
        for (const std::string& folder : {userPrograms, commonPrograms}) {
            RemoveTree(folder + kProduct);
            RemoveTree(folder + "Sub");
            for (const char* name : {"Sentinel", "Plain.lnk"})
                RemoveTree(folder + name);
        }
    }

    std::string userDesktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    std::string commonDesktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    std::string userPrograms = SpecialFolder(CSIDL_PROGRAMS);
    std::string commonPrograms = SpecialFolder(CSIDL_COMMON_PROGRAMS);
    TempFolder dir{"shortcuts"};
    std::string target = dir / "App\\";
};

TEST_F(ShortcutsTest, SendToNeedsTheSettingAndTheFolderValueAndReplacesTheOldName) {
    std::string sendTo = dir / "SendTo\\";
    struct Case {
        const char* setting;
        const char* folderValue;  // nullptr: no value
        const char* mainSource;
        const char* oldName;      // planted before the run
        bool linked, oldRemoved;
    } cases[] = {
        {"1", "", "Mail.exe", "Mail.lnk", false, false},
        {"1", nullptr, "Mail.exe", "Mail.lnk", false, false},
        {"", "SendTo", "Mail.exe", "Mail.lnk", false, false},
        {"1", "SendTo", "Mail.exe", "Mail.lnk", true, true},
        {"1", "SendTo", "Mail", "lnk", true, true},
        {"1", "SendTo", "bin\\Mail.v2.exe", "bin\\Mail.v2.lnk", true, true},
        {"1", "SendTo", "..\\Mail.exe", "..\\Mail.lnk", true, false},
    };
    SavedRegValue value(HKEY_CURRENT_USER, kShellFoldersKey, "SendTo");
    for (const auto& c : cases) {
        RemoveTree(sendTo);
        MakeDirs(sendTo + "bin");
        std::string old = sendTo + c.oldName;
        WriteFileBytes(old, "old");
        if (!c.folderValue)
            value.Remove();
        else
            WriteRegString(HKEY_CURRENT_USER, kShellFoldersKey, "SendTo", c.folderValue[0] ? sendTo : "");
        SetupContext context;
        FillContext(context, kProduct, c.mainSource);
        context.SendTo = c.setting;
        InstallOptions options = {true, false, false, false};
        EXPECT_EQ("", RunSteps(context, options, target));
        std::string link = sendTo + kProduct + ".lnk";
        EXPECT_EQ(c.linked, PathExists(link)) << c.mainSource;
        if (c.linked) {
            EXPECT_EQ(FullPath(target + c.mainSource), LinkTarget(link));
        }
        EXPECT_EQ(c.oldRemoved, !PathExists(old)) << c.oldName;
        DeleteFileA(old.c_str());
    }
    // Without a main program there are no shortcuts to it.
    RemoveTree(sendTo);
    MakeDirs(sendTo);
    SetupContext context;
    FillContext(context, kProduct, "");
    InstallOptions options = {true, true, false, false};
    EXPECT_EQ("", RunSteps(context, options, target));
    EXPECT_FALSE(PathExists(sendTo + kProduct + ".lnk"));
    EXPECT_FALSE(PathExists(userDesktop + kProduct + ".lnk"));
}

TEST_F(ShortcutsTest, GroupEntriesNameTheLinksAndStayInsideTheGroup) {
    SetupContext context;
    FillContext(context, kProduct, "Mail.exe");
    for (const char* entry : {"Mail.exe>Mail Client", "Readme.txt", "Help\\Guide.txt>Guide", "x.exe>..\\Escaped",
                              "x.exe>C:\\Escaped", "x.exe>\\Escaped", "x.exe>\\\\server\\share\\Escaped",
                              "x.exe>Sub\\..\\..\\Escaped", "x.exe>"})
        context.GroupList.AddTail(entry);
    InstallOptions options = {false, false, true, false};
    EXPECT_EQ("", RunSteps(context, options, target));
    std::string group = userPrograms + kProduct + "\\";
    EXPECT_EQ((std::vector<std::string>{"Guide.lnk", "Mail Client.lnk", "Readme.txt.lnk"}), ListFolder(group));
    EXPECT_EQ(target + "Mail.exe", LinkTarget(group + "Mail Client.lnk"));
    EXPECT_EQ(target + "Readme.txt", LinkTarget(group + "Readme.txt.lnk"));
    EXPECT_EQ(target + "Help\\Guide.txt", LinkTarget(group + "Guide.lnk"));
    EXPECT_FALSE(PathExists(userPrograms + "Escaped.lnk"));
    EXPECT_FALSE(PathExists("C:\\Escaped.lnk"));
}

TEST_F(ShortcutsTest, RemovalsByProductNeverReachAboveTheGroupFolder) {
    struct Case {
        const char* product;
        std::string linkFolder;  // where the group link lands; "" for nowhere
        const char* otherGroup;  // planted in the all-users Programs folder
        bool otherRemoved;
        const char* boxes;
    } cases[] = {
        // A name the uninstall would not remove again is not placed at all.
        {kProduct, userPrograms + kProduct + "\\", kProduct, true, ""},
        {"", "", "Sentinel", false, ""},
        {".", "", "Sentinel", false, ""},
        {"Sub\\Group", "", "Sub\\Group", false, ""},
        {"..\\Escaped", "", "Sentinel", false, ""},
    };
    for (const auto& c : cases) {
        std::string other = commonPrograms + c.otherGroup + "\\";
        MakeDirs(other);
        WriteFileBytes(other + "keep.txt", "keep");
        WriteFileBytes(commonPrograms + "Sentinel\\keep.txt", "keep");
        SetupContext context;
        FillContext(context, c.product, "Mail.exe");
        context.GroupList.AddTail("Mail.exe>Plain");
        InstallOptions options = {false, true, true, false};
        EXPECT_EQ(c.boxes, RunSteps(context, options, target)) << c.product;
        if (!c.linkFolder.empty()) {
            EXPECT_EQ(target + "Mail.exe", LinkTarget(c.linkFolder + "Plain.lnk")) << c.product;
        } else {
            EXPECT_FALSE(PathExists(userPrograms + "Plain.lnk")) << c.product;
            EXPECT_FALSE(PathExists(userPrograms + "Sub")) << c.product;
            EXPECT_FALSE(PathExists(userDesktop + ".lnk")) << c.product;
        }
        EXPECT_EQ(c.otherRemoved, !PathExists(other + "keep.txt")) << c.product;
        EXPECT_TRUE(PathExists(commonPrograms + "Sentinel\\keep.txt")) << c.product;
        EXPECT_FALSE(PathExists(userPrograms + "..\\Escaped")) << c.product;
        EXPECT_FALSE(PathExists(userDesktop + "..\\Escaped.lnk")) << c.product;
        for (const char* name : {"Plain.lnk"})
            DeleteFileA((userPrograms + name).c_str());
        for (const char* name : {".lnk", "..lnk"})
            DeleteFileA((userDesktop + name).c_str());
        Clean();
    }
}

TEST_F(ShortcutsTest, AllUsersFallBackToPerUserForTheRestOfTheInstall) {
    // Leftovers of an earlier all-users install where the registry now points.
    WriteFileBytes(commonDesktop + kProduct + ".lnk", "keep");
    MakeDirs(commonPrograms + kProduct);
    WriteFileBytes(commonPrograms + kProduct + "\\keep.txt", "keep");
    SetupContext context;
    FillContext(context, kProduct, "Mail.exe");
    context.GroupList.AddTail("Mail.exe>Mail");
    InstallOptions options = {false, true, true, true};
    {
        UnresolvableFolder desktop(HKEY_LOCAL_MACHINE, "Common Desktop");
        UnresolvableFolder programs(HKEY_LOCAL_MACHINE, "Common Programs");
        ASSERT_EQ("", SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY));
        EXPECT_EQ("", RunSteps(context, options, target));
    }
    EXPECT_FALSE(options.allUsers);
    EXPECT_EQ(target + "Mail.exe", LinkTarget(userDesktop + kProduct + ".lnk"));
    EXPECT_EQ(target + "Mail.exe", LinkTarget(userPrograms + kProduct + "\\Mail.lnk"));
    EXPECT_EQ("keep", ReadFileBytes(commonDesktop + kProduct + ".lnk"));
    EXPECT_TRUE(PathExists(commonPrograms + kProduct + "\\keep.txt"));
}

// Wine keeps the desktop resolved inside a process once it was used; the end-to-end
// tests cover an unresolvable per-user desktop.
TEST_F(ShortcutsTest, AnUnresolvedPerUserProgramsFolderSkipsWhatNeedsIt) {
    for (bool allUsers : {false, true}) {
        WriteFileBytes(commonDesktop + kProduct + ".lnk", "keep");
        WriteFileBytes(commonPrograms + kProduct + "\\keep.txt", "keep");
        WriteFileBytes(userPrograms + kProduct + "\\keep.txt", "keep");
        SetupContext context;
        FillContext(context, kProduct, "Mail.exe");
        context.GroupList.AddTail("Mail.exe>Mail");
        InstallOptions options = {false, false, true, allUsers};
        std::string boxes;
        {
            UnresolvableFolder broken(HKEY_CURRENT_USER, "Programs");
            boxes = RunSteps(context, options, target);
        }
        EXPECT_EQ("", boxes) << allUsers;
        EXPECT_EQ(allUsers, options.allUsers);
        // Per user: no group and no removal of the all-users one; all users: no removal of the per-user one.
        EXPECT_TRUE(PathExists(commonPrograms + kProduct + "\\keep.txt")) << allUsers;
        EXPECT_TRUE(PathExists(userPrograms + kProduct + "\\keep.txt")) << allUsers;
        EXPECT_FALSE(PathExists(userPrograms + kProduct + "\\Mail.lnk")) << allUsers;
        EXPECT_EQ(allUsers, PathExists(commonPrograms + kProduct + "\\Mail.lnk")) << allUsers;
        Clean();
    }
}

}  // namespace

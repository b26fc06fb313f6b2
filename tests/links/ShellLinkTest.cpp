// The shell link writer: links read back through the shell, COM set up once, failing saves.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include "install/ShellLink.h"
#include "links/LinkTestSupport.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"
#include "ui/InstallScreen.h"

using namespace testing_support;
using namespace links_test;

namespace {

struct LinkCall {
    LinkSession* session;
    std::string target, link;
    HRESULT result = E_FAIL;
    bool comUsableAfterOneUninit = true;
};

void WriteLink(void* argument) {
    LinkCall* call = static_cast<LinkCall*>(argument);
    InstallScreen screen;  // the boxes as the user sees them
    call->result = CreateShellLink(*call->session, screen, call->target.c_str(), call->link.c_str(), "");
}

TEST(ShellLinkTest, TwoLinksInOneRunInitialiseComOnce) {
    TempFolder dir{"shelllink"};
    LinkSession session;
    struct Run {
        LinkCall first, second;
    } run;
    run.first = {&session, FixtureMainExe(), dir / "First.lnk"};
    run.second = {&session, dir / "Readme.txt", dir / "Second.lnk"};
    std::string boxes = RunOnThread([](void* argument) {
        Run* run = static_cast<Run*>(argument);
        WriteLink(&run->first);
        WriteLink(&run->second);
        // Initialised exactly once: one uninitialise ends COM on this thread.
        CoUninitialize();
        IUnknown* object = NULL;
        HRESULT again = CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                         reinterpret_cast<void**>(&object));
        if (SUCCEEDED(again))
            object->Release();
        run->first.comUsableAfterOneUninit = again != CO_E_NOTINITIALIZED;
    }, &run);
    EXPECT_EQ("", boxes);
    EXPECT_EQ(S_OK, run.first.result);
    EXPECT_EQ(S_OK, run.second.result);
    EXPECT_TRUE(session.ComInitialized);
    EXPECT_FALSE(run.first.comUsableAfterOneUninit);
    EXPECT_EQ(FixtureMainExe(), LinkTarget(dir / "First.lnk"));
    EXPECT_EQ(dir / "Readme.txt", LinkTarget(dir / "Second.lnk"));
}

TEST(ShellLinkTest, TheFlagStandsForComAlreadyInitialised) {
    TempFolder dir{"shelllink"};
    LinkSession session;
    session.ComInitialized = true;  // but COM is not initialised on the new thread
    LinkCall call{&session, FixtureMainExe(), dir / "Never.lnk"};
    EXPECT_EQ("", RunOnThread(WriteLink, &call));
    EXPECT_EQ(CO_E_NOTINITIALIZED, call.result);
    EXPECT_FALSE(PathExists(call.link));
}

TEST(ShellLinkTest, ComInitialisedBeforeIsUsedAsItIs) {
    TempFolder dir{"shelllink"};
    LinkSession session;
    LinkCall call{&session, FixtureMainExe(), dir / "Early.lnk"};
    EXPECT_EQ("", RunOnThread([](void* argument) {
        CoInitialize(NULL);
        WriteLink(argument);
    }, &call));
    EXPECT_EQ(S_OK, call.result);
    EXPECT_TRUE(session.ComInitialized);
    EXPECT_EQ(FixtureMainExe(), LinkTarget(call.link));
}

TEST(ShellLinkTest, FailingSavesShowTheMessageAndReturnTheFailure) {
    TempFolder dir{"shelllink"};
    // The deepest folder the system creates; the names below fill the path to the limit.
    std::string deep = dir.Path() + std::string(240 - dir.Path().size(), 'd');
    MakeDirs(deep);
    ASSERT_TRUE(IsDirectory(deep));
    std::string fits = deep + "\\" + std::string(259 - deep.size() - 5, 'n') + ".lnk";
    std::string tooLong = deep + "\\" + std::string(260 - deep.size() - 5, 'n') + ".lnk";
    ASSERT_EQ(259u, fits.size());
    struct Case { std::string link; bool saved; } cases[] = {
        {dir / "missing\\Mail.lnk", false},
        {tooLong, false},
        {fits, true},
    };
    for (const auto& c : cases) {
        LinkSession session;
        LinkCall call{&session, FixtureMainExe(), c.link};
        std::string boxes = RunOnThread(WriteLink, &call);
        EXPECT_EQ(c.saved ? "" : "Save failed!\n", boxes) << c.link;
        EXPECT_EQ(c.saved, SUCCEEDED(call.result)) << c.link;
        EXPECT_EQ(c.saved, PathExists(c.link)) << c.link;
    }
    // Nothing under a cut name either.
    EXPECT_FALSE(PathExists(tooLong.substr(0, 259)));
    EXPECT_EQ((std::vector<std::string>{fits.substr(deep.size() + 1)}), ListFolder(deep));
}

DWORD WINAPI WriteLinkThread(void* argument) {
    WriteLink(argument);
    return 0;
}

TEST(ShellLinkTest, FailingSaveShowsAnOkBoxWithTheExclamationIcon) {
    TempFolder dir{"shelllink"};
    LinkSession session;
    LinkCall call{&session, FixtureMainExe(), dir / "missing\\Mail.lnk"};
    HANDLE thread = CreateThread(NULL, 0, WriteLinkThread, &call, 0, NULL);
    HWND box = WaitForOwnMessageBox();
    ASSERT_NE(nullptr, box);
    robot::MessageBoxInfo info = robot::ReadMessageBox(box);
    EXPECT_EQ("Save failed!", info.text);
    EXPECT_EQ(std::vector<int>{IDOK}, info.buttonIds);
    // The icon is compared on screen: wait until the box has drawn it.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ShowsSystemIcon(info, IDI_EXCLAMATION); }, 5000));
    SendMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 20000));
    CloseHandle(thread);
    EXPECT_TRUE(FAILED(call.result));
}

}  // namespace

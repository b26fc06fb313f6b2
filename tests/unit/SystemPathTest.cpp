#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include "support/TestSupport.h"
#include "util/SystemPath.h"

using namespace testing_support;

namespace {

std::wstring Wide(const std::string& ansi) {
    wchar_t wide[MAX_PATH * 2];
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, MAX_PATH * 2);
    return wide;
}

const wchar_t kHangul[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568 \u2709";

}  // namespace

// A path the code page spells stays exactly as it is, even where the folder has a short name;
// one it cannot spell takes the short form, or fails when the folder has none.
TEST(UsablePath, AsItIsWhereTheCodePageSpellsItElseTheShortForm) {
    TempFolder dir;
    const std::string inCodePage = IsJapaneseCodePage() ? Ansi("受信トレイ 表") : Ansi("Boîte de réception");
    const std::wstring foreign = Wide(dir.Path()) + kHangul;
    SHCreateDirectoryExW(NULL, foreign.c_str(), NULL);
    MakeDirs(dir / inCodePage);
    wchar_t shortForm[MAX_PATH] = L"";
    ASSERT_NE(0u, GetShortPathNameW(foreign.c_str(), shortForm, MAX_PATH));
    char shortAnsi[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, shortForm, -1, shortAnsi, MAX_PATH, NULL, NULL);

    struct Case { std::wstring wide; bool usable; std::string expected; } cases[] = {
        {Wide(dir / "plain folder"), true, dir / "plain folder"},  // need not exist
        {Wide(dir / inCodePage), true, dir / inCodePage},
        {foreign, true, shortAnsi},
        {foreign + L"\\sub", false, dir / "????? ?\\sub"},  // does not exist: no short name
        // A letter the code page lacks is never given a look-alike: "e" would name another file.
        {Wide(dir.Path()) + L"caf\u0117", false, dir / "caf?"},
    };
    for (const Case& c : cases) {
        CString path;
        EXPECT_EQ(c.usable, UsablePath(c.wide.c_str(), path)) << c.expected;
        EXPECT_EQ(c.expected, static_cast<const char*>(path));
    }
}

TEST(UsablePath, OwnPathAndCurrentFolderFromAFolderOutsideTheCodePage) {
    TempFolder dir;
    const std::wstring foreign = Wide(dir.Path()) + kHangul;
    SHCreateDirectoryExW(NULL, foreign.c_str(), NULL);
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(foreign.c_str()));
    CString current;
    EXPECT_TRUE(CurrentFolderPath(current));
    SetCurrentDirectoryW(before);
    CString expected;
    ASSERT_TRUE(UsablePath(foreign.c_str(), expected));
    EXPECT_STREQ(expected, current);
    EXPECT_EQ(std::string::npos, std::string(current).find('?')) << current;

    CString own;
    ASSERT_TRUE(OwnProgramPath(own));
    char ansiOwn[MAX_PATH] = "";
    GetModuleFileNameA(NULL, ansiOwn, MAX_PATH);
    EXPECT_STREQ(ansiOwn, own);
}

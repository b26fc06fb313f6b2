#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include "support/TestSupport.h"
#include "support/WidePaths.h"
#include "util/text/SystemPath.h"

using namespace testing_support;

namespace {

const wchar_t kHangul[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568 \u2709";

}  // namespace

// A path the code page spells stays exactly as it is, even where the folder has a short name;
// each name it cannot spell takes its short form, or it fails when that name has none.
TEST(UsablePath, AsItIsWhereTheCodePageSpellsItElseTheShortForm) {
    TempFolder dir;
    const std::string inCodePage = IsJapaneseCodePage() ? Ansi("受信トレイ 表") : Ansi("Boîte de réception");
    const std::wstring foreign = Wide(dir.Path()) + kHangul;
    SHCreateDirectoryExW(NULL, foreign.c_str(), NULL);
    MakeDirs(dir / inCodePage);
    const std::string shortName = ShortName(foreign);
    ASSERT_FALSE(shortName.empty());
    // A long file name the code page spells, in a folder it cannot.
    const std::wstring program = foreign + L"\\Setup-SampleMail.exe";
    WriteFileBytes(ShortForm(foreign) + "\\Setup-SampleMail.exe", "program");

    struct Case { std::wstring wide; bool usable; std::string expected; } cases[] = {
        {Wide(dir / "plain folder"), true, dir / "plain folder"},  // need not exist
        {Wide(dir / inCodePage), true, dir / inCodePage},
        // Only the name the code page cannot spell is shortened; the others keep theirs.
        {foreign, true, dir / shortName},
        {program, true, dir / shortName + "\\Setup-SampleMail.exe"},
        {foreign + L"\\sub", true, dir / shortName + "\\sub"},  // need not exist: spelled as it is
        {foreign + L"\\" + kHangul, false, dir / "????? ?\\????? ?"},  // does not exist: no short name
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

// A program whose own name the code page cannot spell runs under its short name; the settings
// file beside it is found by the program's long name and named by its own short name.
TEST(LongNameSibling, FindsTheFileTheLongNameGives) {
    TempFolder dir;
    const std::wstring stem = Wide(dir.Path()) + kHangul;
    for (const wchar_t* extension : {L".exe", L".INF"}) {
        HANDLE file = CreateFileW((stem + extension).c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
    const std::string program = dir / ShortName(stem + L".exe");
    const std::string settings = dir / ShortName(stem + L".INF");
    CString found;
    EXPECT_TRUE(LongNameSibling(program.c_str(), L"INF", found));
    EXPECT_EQ(settings, static_cast<const char*>(found));
    EXPECT_FALSE(LongNameSibling(program.c_str(), L"REC", found));  // there is none
    EXPECT_FALSE(LongNameSibling((dir / "missing.exe").c_str(), L"INF", found));
}

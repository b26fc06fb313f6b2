#include <gtest/gtest.h>
#include <windows.h>
#include "support/TestSupport.h"
#include "support/WidePaths.h"
#include "util/folder/TypedFolder.h"

using namespace testing_support;

namespace {

const wchar_t kHangul[] = L"\uBC1B\uC740\uD3B8\uC9C0\uD568";

}  // namespace

// A typed folder the code page spells is left to the caller as typed; one it cannot spell is
// made, named by short names where needed, and its made folders go again on request.
TEST(TypedFolder, SpelledAsTypedOrMadeAndNamedByItsShortName) {
    TempFolder dir;
    const std::wstring parent = Wide(dir.Path());
    struct Case {
        std::wstring typed;
        const char* start;  // where a relative folder starts
        TypedFolder::Outcome outcome;
        std::wstring made;  // the folder that exists afterwards ("" for none)
    } cases[] = {
        {L"Relative\\App", dir.Path().c_str(), TypedFolder::kSpelled, L""},
        {parent + kHangul + L"\\App", "", TypedFolder::kShortened, parent + kHangul + L"\\App"},
        {std::wstring(kHangul) + L"2\\App\\", dir.Path().c_str(), TypedFolder::kShortened,
         parent + kHangul + L"2\\App"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AnsiOf(c.typed));
        TypedFolder typed;
        CString folder;
        ASSERT_EQ(c.outcome, typed.Resolve(c.typed.c_str(), c.start, folder));
        if (c.outcome == TypedFolder::kSpelled) {
            EXPECT_EQ(AnsiOf(c.typed), static_cast<const char*>(folder));
            EXPECT_FALSE(ExistsWide(parent + L"Relative"));  // the install makes it
            continue;
        }
        EXPECT_TRUE(ExistsWide(c.made));
        std::wstring topName = c.made.substr(parent.size(), c.made.find(L'\\', parent.size()) - parent.size());
        std::string top = ShortName(parent + topName);
        EXPECT_EQ(dir / top + "\\App\\", static_cast<const char*>(folder));
        typed.RemoveMadeFolders();
        EXPECT_EQ(std::vector<std::wstring>(), ListFolderWide(parent));
    }
}

TEST(TypedFolder, WhatCannotBeMadeIsReportedAndLeavesNothing) {
    TempFolder dir;
    const std::wstring parent = Wide(dir.Path());
    WriteFileBytes(dir / "blocker", "a file");
    TypedFolder typed;
    CString folder;
    EXPECT_EQ(TypedFolder::kNotMade,
              typed.Resolve((parent + L"blocker\\" + kHangul).c_str(), "", folder));
    EXPECT_EQ(std::vector<std::wstring>{L"blocker"}, ListFolderWide(parent));
    // A folder that was there before is never removed.
    MakeDirsWide(parent + kHangul);
    EXPECT_EQ(TypedFolder::kShortened, typed.Resolve((parent + kHangul + L"\\App").c_str(), "", folder));
    typed.RemoveMadeFolders();
    EXPECT_TRUE(ExistsWide(parent + kHangul));
    EXPECT_FALSE(ExistsWide(parent + kHangul + L"\\App"));
}

#include <gtest/gtest.h>
#include <string>
#include "support/TestSupport.h"
#include "util/system/Registry.h"

using namespace testing_support;

static const char kTestKey[] = "Software\\SetupTests\\Registry";

class ReadUserRegStringTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests"); }
};

TEST_F(ReadUserRegStringTest, ValueOrDefault) {
    WriteRegString(HKEY_CURRENT_USER, kTestKey, "Short", "C:\\SendTo");
    WriteRegString(HKEY_CURRENT_USER, kTestKey, "Limit", std::string(1024, 'x'));
    WriteRegString(HKEY_CURRENT_USER, kTestKey, "TooLong", std::string(1025, 'x'));
    struct Case { const char* key; const char* name; std::string expected; } cases[] = {
        {kTestKey, "Short", "C:\\SendTo"},
        {kTestKey, "Limit", std::string(1024, 'x')},
        {kTestKey, "TooLong", "default"},
        {kTestKey, "Missing", "default"},
        {"Software\\SetupTests\\NoSuchKey", "Short", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, std::string(ReadUserRegString(c.key, c.name, "default"))) << c.name;
}

TEST_F(ReadUserRegStringTest, TextEndsAtFirstNul) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
    const char data[] = "abc\0def";
    RegSetValueExA(key, "Binary", 0, REG_BINARY, reinterpret_cast<const BYTE*>(data), 7);
    RegSetValueExA(key, "NoNul", 0, REG_BINARY, reinterpret_cast<const BYTE*>("xyz"), 3);
    RegCloseKey(key);
    EXPECT_STREQ("abc", ReadUserRegString(kTestKey, "Binary", ""));
    EXPECT_STREQ("xyz", ReadUserRegString(kTestKey, "NoNul", ""));
}

TEST_F(ReadUserRegStringTest, SetRegStringStoresTheNul) {
    ScopedRegKey key;
    ASSERT_TRUE(CreateRegKey(HKEY_CURRENT_USER, kTestKey, key));
    SetRegString(key, "Name", "Mail");
    SetRegString(key, "Empty", "");
    key.Close();
    RegValue name = ReadRegValue(HKEY_CURRENT_USER, kTestKey, "Name");
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), name.type);
    EXPECT_EQ(SzBytes("Mail"), name.bytes);
    EXPECT_EQ(std::string(1, '\0'), ReadRegValue(HKEY_CURRENT_USER, kTestKey, "Empty").bytes);
}

struct SubkeyWalk {
    HKEY key;
    CList<CString> names;
};

static DWORD WINAPI WalkSubkeys(void* parameter) {
    SubkeyWalk* walk = static_cast<SubkeyWalk*>(parameter);
    CollectSubkeyNames(walk->key, walk->names);
    return 0;
}

TEST(CollectSubkeyNames, NamesInIndexOrder) {
    for (const char* child : {"one", "two", "three"})
        WriteRegString(HKEY_CURRENT_USER, std::string("Software\\SetupTests\\Walk\\") + child, "v", "x");
    SubkeyWalk walk;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SetupTests\\Walk", 0, KEY_READ, &walk.key));
    CollectSubkeyNames(walk.key, walk.names);
    RegCloseKey(walk.key);
    std::string joined;
    for (POSITION pos = walk.names.GetHeadPosition(); pos;)
        joined += std::string(walk.names.GetNext(pos)) + ";";
    EXPECT_EQ("one;three;two;", joined);
    DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests");
}

TEST(CollectSubkeyNames, EndsForAKeyDeletedWhileOpen) {
    // As when a second uninstall removes the key this one is walking.
    WriteRegString(HKEY_CURRENT_USER, "Software\\SetupTests\\Deleted\\Child", "v", "x");
    // Kept alive if the walk never ends, for the thread still uses it.
    SubkeyWalk& walk = *new SubkeyWalk;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SetupTests\\Deleted", 0, KEY_READ, &walk.key));
    DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests");
    // No index ever says "no more items": a walk that waits for it never ends.
    char name[MAX_PATH];
    DWORD size = MAX_PATH;
    EXPECT_NE(ERROR_NO_MORE_ITEMS, RegEnumKeyExA(walk.key, 5, name, &size, NULL, NULL, NULL, NULL));
    HANDLE thread = CreateThread(NULL, 0, WalkSubkeys, &walk, 0, NULL);
    ASSERT_NE(nullptr, thread);
    bool ended = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    ASSERT_TRUE(ended) << "the walk did not end";
    EXPECT_EQ(0, walk.names.GetCount());
    RegCloseKey(walk.key);
    delete &walk;
}

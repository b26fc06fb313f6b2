// Registry tree deletion on real keys.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "uninstall/RegistryTree.h"

using namespace testing_support;

namespace {

const char kBase[] = "Software\\SetupTests\\RegistryTree";

class RegistryTreeTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests"); }
    void TearDown() override { DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests"); }

    static std::string Key(const std::string& relative) { return std::string(kBase) + "\\" + relative; }
    static void MakeKeys(const std::vector<std::string>& relatives) {
        for (const auto& relative : relatives)
            WriteRegString(HKEY_CURRENT_USER, Key(relative), "Value", relative);
    }
    static std::vector<std::string> Collected(const std::string& relative) {
        CList<CRegKeyValue> list;
        EXPECT_TRUE(CollectRegistryKeys(HKEY_CURRENT_USER, Key(relative).c_str(), list));
        std::vector<std::string> paths;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CRegKeyValue& key = list.GetNext(pos);
            EXPECT_EQ(HKEY_CURRENT_USER, key.m_hRoot);
            paths.push_back(std::string(key.m_strPath).substr(sizeof(kBase)));
        }
        return paths;
    }
};

TEST_F(RegistryTreeTest, ListsEveryKeyAfterItsDescendants) {
    MakeKeys({"T\\U\\W", "T\\V"});
    EXPECT_EQ((std::vector<std::string>{"T\\U\\W", "T\\U", "T\\V", "T"}), Collected("T"));

    MakeKeys({"T\\U\\X\\Y", "T\\V\\Z", "T\\A"});
    EXPECT_EQ((std::vector<std::string>{"T\\A", "T\\U\\W", "T\\U\\X\\Y", "T\\U\\X", "T\\U", "T\\V\\Z", "T\\V", "T"}),
              Collected("T"));
    EXPECT_EQ((std::vector<std::string>{"Missing"}), Collected("Missing"));
    EXPECT_EQ((std::vector<std::string>{"T\\A"}), Collected("T\\A"));
}

TEST_F(RegistryTreeTest, DeletesTheWholeTreeAndNothingBeside) {
    MakeKeys({"T\\U\\W", "T\\U\\X\\Y", "T\\V\\Z", "T\\A", "Sibling\\Child"});
    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, Key("T").c_str()));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, Key("T")));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("Sibling\\Child")));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kBase));
}

TEST_F(RegistryTreeTest, MissingKeyChangesNothing) {
    MakeKeys({"T\\U"});
    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, Key("Missing").c_str()));
    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, Key("T\\Missing\\Deeper").c_str()));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\U")));
}

TEST_F(RegistryTreeTest, DoubleByteNamesWithABackslashByte) {
    // In code page 932 the second byte of this name is a backslash.
    std::string name = Ansi("表示");
    MakeKeys({"T\\" + name + "\\W", "T\\" + name + "x"});
    EXPECT_EQ((std::vector<std::string>{"T\\" + name + "\\W", "T\\" + name, "T\\" + name + "x", "T"}), Collected("T"));
    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, Key("T\\" + name).c_str()));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\" + name)));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\" + name + "x")));
}

// Key names of up to 255 characters make paths far longer than MAX_PATH; the tree goes all the
// same, whether its own path or only the paths below it are that long.
TEST_F(RegistryTreeTest, PathsOfMaxPathOrMore) {
    const std::string a(255, 'a'), b(255, 'b');
    MakeKeys({"T\\" + a + "\\" + b + "\\W", "T\\" + a + "\\V", "T\\" + b, "Sibling"});
    ASSERT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\" + a + "\\" + b + "\\W")));
    EXPECT_EQ((std::vector<std::string>{"T\\" + a + "\\" + b + "\\W", "T\\" + a + "\\" + b, "T\\" + a + "\\V",
                                        "T\\" + a}),
              Collected("T\\" + a));

    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, Key("T\\" + a + "\\" + b).c_str()));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\" + a + "\\" + b)));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\" + a + "\\V")));

    EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, Key("T").c_str()));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, Key("T")));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("Sibling")));
}

TEST_F(RegistryTreeTest, RefusesPathsWithAnEmptyComponent) {
    MakeKeys({"T\\U\\W", "T\\V"});
    const std::string base = kBase;
    const std::string refused[] = {
        "", "\\", base + "\\", base + "\\T\\", "\\" + base + "\\T", base + "\\\\T", base + "\\T\\\\U",
        "Software\\\\SetupTests\\RegistryTree\\T",
    };
    for (const auto& path : refused) {
        EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, path.c_str())) << path;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\U\\W"))) << path;
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Key("T\\V"))) << path;
    }
    struct Case { const char* path; bool accepted; } cases[] = {
        {"", false}, {"\\", false}, {"A\\", false}, {"\\A", false}, {"A\\\\B", false},
        {"A", true}, {"A\\B", true}, {"A B\\.C", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, IsRegistryKeyPath(c.path)) << c.path;
}

}  // namespace

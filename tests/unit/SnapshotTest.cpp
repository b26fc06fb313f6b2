// The registry part of the snapshots that the leftover tests compare: odd, double-byte and
// long names come back as the registry calls name them, and a change anywhere shows.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "support/Snapshot.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

const char kBase[] = "Software\\SetupTests\\Snapshot";

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests"); }
    void TearDown() override { DeleteRegTree(HKEY_CURRENT_USER, "Software\\SetupTests"); }

    static void Write(const std::string& relative, const std::string& name, const std::string& text) {
        WriteRegString(HKEY_CURRENT_USER, std::string(kBase) + (relative.empty() ? "" : "\\" + relative), name, text);
    }
    // Binary data long enough to run over several lines of a saved copy.
    static void WriteBinary(BYTE last) {
        std::vector<BYTE> data(200);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<BYTE>(i);
        data.back() = last;
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kBase, 0, KEY_SET_VALUE, &key));
        RegSetValueExA(key, "binary", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
        RegCloseKey(key);
    }
    static snapshot::Entries Take(int depth = 64) {
        snapshot::Entries entries;
        snapshot::AddBranch(HKEY_CURRENT_USER, kBase, "B", entries, depth);
        return entries;
    }
};

TEST_F(SnapshotTest, NamesComeBackAsTheRegistryCallsNameThem) {
    // In code page 932 the second byte of this name is a backslash.
    const std::string dbcs = Ansi("表示"), a(255, 'a'), b(255, 'b');
    Write("", "", "default");
    Write("", "quote\"back\\slash]", "x\\y\"z");
    WriteBinary(0);
    Write(dbcs + "\\W", dbcs, "v");
    Write("[x]\"q\" =", "", "v");
    Write(a + "\\" + b, "value", std::string(300, 'd'));
    Write("Deep\\One\\Two", "", "v");

    snapshot::Entries entries = Take();
    std::vector<std::string> labels;
    for (const auto& entry : entries)
        labels.push_back(entry.first);
    std::vector<std::string> expected = {
        "B\\", "B\\|", "B\\|binary", "B\\|quote\"back\\slash]",
        "B\\" + dbcs + "\\", "B\\" + dbcs + "\\W\\", "B\\" + dbcs + "\\W\\|" + dbcs,
        "B\\[x]\"q\" =\\", "B\\[x]\"q\" =\\|",
        "B\\" + a + "\\", "B\\" + a + "\\" + b + "\\", "B\\" + a + "\\" + b + "\\|value",
        "B\\Deep\\", "B\\Deep\\One\\", "B\\Deep\\One\\Two\\", "B\\Deep\\One\\Two\\|",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, labels);

    struct Level { int depth; std::vector<std::string> labels; } levels[] = {
        {0, {"B\\", "B\\|", "B\\|binary", "B\\|quote\"back\\slash]"}},
        {1, {"B\\", "B\\|", "B\\|binary", "B\\|quote\"back\\slash]", "B\\" + dbcs + "\\", "B\\[x]\"q\" =\\",
             "B\\[x]\"q\" =\\|", "B\\" + a + "\\", "B\\Deep\\"}},
        {2, {"B\\", "B\\|", "B\\|binary", "B\\|quote\"back\\slash]", "B\\" + dbcs + "\\", "B\\" + dbcs + "\\W\\",
             "B\\" + dbcs + "\\W\\|" + dbcs, "B\\[x]\"q\" =\\", "B\\[x]\"q\" =\\|", "B\\" + a + "\\",
             "B\\" + a + "\\" + b + "\\", "B\\" + a + "\\" + b + "\\|value", "B\\Deep\\", "B\\Deep\\One\\"}},
    };
    for (auto& level : levels) {
        std::vector<std::string> shallow;
        for (const auto& entry : Take(level.depth))
            shallow.push_back(entry.first);
        std::sort(level.labels.begin(), level.labels.end());
        EXPECT_EQ(level.labels, shallow) << level.depth;
    }
}

TEST_F(SnapshotTest, EveryChangeShows) {
    Write("Keep", "", "v");
    Write("Gone", "", "v");
    WriteBinary(0);
    snapshot::Entries before = Take();

    WriteBinary(1);  // the last byte, on the last line of the data
    Write("Keep", "", "w");
    Write("Keep", "added", "v");
    DeleteRegTree(HKEY_CURRENT_USER, std::string(kBase) + "\\Gone");
    Write("New", "", "v");
    snapshot::Difference difference = snapshot::Compare(before, Take());
    EXPECT_EQ((std::vector<std::string>{"B\\Keep\\|added", "B\\New\\", "B\\New\\|"}), difference.added);
    EXPECT_EQ((std::vector<std::string>{"B\\Gone\\", "B\\Gone\\|"}), difference.removed);
    EXPECT_EQ((std::vector<std::string>{"B\\Keep\\|", "B\\|binary"}), difference.changed);
}

}  // namespace

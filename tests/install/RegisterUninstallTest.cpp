#include <gtest/gtest.h>
#include <string>
#include "install/RegisterUninstall.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

const char kEntry[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RegisterTestApp";

class RegisterUninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry);
        context.AppTitle = "RegisterTestApp";
        context.Product = "Mail Client";
        context.Vender = "Pub";
        context.ExePath = "D:\\disk1\\SETUP.EXE";
        context.FileList.AddTail("Mail.exe>Other.exe");
        context.FileCount = 1;
    }
    void TearDown() override { DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry); }
    RegValue Value(const char* name) { return ReadRegValue(HKEY_LOCAL_MACHINE, kEntry, name); }
    SetupContext context;
};

TEST_F(RegisterUninstallTest, FourValuesByteForByte) {
    RegisterUninstall(context, "C:\\Apps\\Mail\\", "Bye");
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"DisplayName", SzBytes("Mail Client")},
        {"DisplayIcon", SzBytes("\"C:\\Apps\\Mail\\Mail.exe\",0")},
        {"Publisher", SzBytes("Pub")},
        {"UninstallString", SzBytes("C:\\Apps\\Mail\\SETUP.EXE u")},
    };
    for (const auto& c : cases) {
        RegValue value = Value(c.name);
        EXPECT_TRUE(value.exists) << c.name;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.type) << c.name;
        EXPECT_EQ(c.bytes, value.bytes) << c.name;
    }
    EXPECT_EQ(25u, Value("UninstallString").bytes.size());
}

TEST_F(RegisterUninstallTest, NoEntryWithoutMessage) {
    RegisterUninstall(context, "C:\\Apps\\Mail\\", "");
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
}

TEST_F(RegisterUninstallTest, EarlierEntryKeepsItsOtherValues) {
    WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", "Old Name");
    WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "HelpLink", "http://example.invalid/");
    RegisterUninstall(context, "C:\\Apps\\Mail\\", "Bye");
    EXPECT_EQ(SzBytes("Mail Client"), Value("DisplayName").bytes);
    EXPECT_EQ(SzBytes("http://example.invalid/"), Value("HelpLink").bytes);
}

TEST_F(RegisterUninstallTest, EmptyFileListWritesNoIcon) {
    context.FileList.RemoveAll();
    RegisterUninstall(context, "C:\\Apps\\Mail\\", "Bye");
    EXPECT_FALSE(Value("DisplayIcon").exists);
    EXPECT_EQ(SzBytes("C:\\Apps\\Mail\\SETUP.EXE u"), Value("UninstallString").bytes);
}

}  // namespace

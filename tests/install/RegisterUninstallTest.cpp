#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "app/Settings.h"
#include "install/RegisterUninstall.h"
#include "transaction/SavedUninstallEntry.h"
#include "uninstall/UninstallRegistry.h"
#include "support/TestSupport.h"
#include "util/system/RegistryPaths.h"

using namespace testing_support;

namespace {

const std::string kEntry = std::string(kUninstallKey) + "\\RegisterTestApp";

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
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "Bye");
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"DisplayName", SzBytes("Mail Client")},
        {"DisplayIcon", SzBytes("\"C:\\Apps\\Mail\\Mail.exe\",0")},
        {"Publisher", SzBytes("Pub")},
        {"UninstallString", SzBytes("\"C:\\Apps\\Mail\\SETUP.EXE\" u")},
        // The same uninstall with no window, for deployment tools.
        {"QuietUninstallString", SzBytes("\"C:\\Apps\\Mail\\SETUP.EXE\" us")},
    };
    for (const auto& c : cases) {
        RegValue value = Value(c.name);
        EXPECT_TRUE(value.exists) << c.name;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), value.type) << c.name;
        EXPECT_EQ(c.bytes, value.bytes) << c.name;
    }
    // The program path in quotation marks, a blank and u: 26 characters and the NUL.
    EXPECT_EQ(27u, Value("UninstallString").bytes.size());
}

// A failed run puts the earlier entry back exactly, values of other programs' making included,
// or takes away the entry it made where there was none.
TEST_F(RegisterUninstallTest, SavedEntryComesBackWhole) {
    WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", "Version 1");
    WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "Comments", "added by hand");
    SavedUninstallEntry earlier(context);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "Bye"));
    ASSERT_EQ(SzBytes("Mail Client"), Value("DisplayName").bytes);
    earlier.Restore();
    EXPECT_EQ(SzBytes("Version 1"), Value("DisplayName").bytes);
    EXPECT_EQ(SzBytes("added by hand"), Value("Comments").bytes);
    for (const char* name : {"UninstallString", "DisplayIcon", "Publisher", "EstimatedSize", "NoModify"})
        EXPECT_FALSE(Value(name).exists) << name;

    DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry);
    SavedUninstallEntry none(context);
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "Bye");
    none.Restore();
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
}

// The saved entry keeps names and texts outside the code page whole, through the journal's text
// as well: a failed run, or the next start after a killed one, gives back the very bytes.
TEST_F(RegisterUninstallTest, SavedEntryKeepsWideTextsWhole) {
    const wchar_t kText[] = L"\u30E1\u30FC\u30EB \u2709 \u00E9\u00E8 \uD55C";  // kana, an envelope, French, Hangul
    const wchar_t kOwnName[] = L"\u2709Note";
    const BYTE kOwnData[] = {0, 1, 2};
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEntry.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                                             NULL));
    RegSetValueExW(key, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(kText), sizeof(kText));
    RegSetValueExW(key, kOwnName, 0, REG_BINARY, kOwnData, sizeof(kOwnData));
    RegCloseKey(key);
    // A value's type and bytes as the wide call reads them; "" when there is none.
    auto wideValue = [&](const wchar_t* name) {
        HKEY read = NULL;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEntry.c_str(), 0, KEY_READ, &read) != ERROR_SUCCESS)
            return std::string();
        char data[256];
        DWORD size = sizeof(data), type = 0;
        LONG result = RegQueryValueExW(read, name, NULL, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(read);
        return result == ERROR_SUCCESS ? std::to_string(type) + ":" + std::string(data, size) : std::string();
    };
    const std::string kName = wideValue(L"DisplayName"), kOwn = wideValue(kOwnName);
    ASSERT_EQ(std::to_string(REG_SZ) + ":" + std::string(reinterpret_cast<const char*>(kText), sizeof(kText)), kName);

    SavedUninstallEntry earlier(context);
    SavedUninstallEntry fromJournal;
    CString lines = earlier.JournalLines();
    for (const char* line = lines; *line;) {
        const char* end = strstr(line, "\r\n");
        ASSERT_NE(nullptr, end);
        EXPECT_TRUE(fromJournal.ReadJournalLine(std::string(line, end).c_str())) << std::string(line, end);
        line = end + 2;
    }
    for (const SavedUninstallEntry* saved : {&earlier, &fromJournal}) {
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
                  RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "Bye"));
        ASSERT_NE(kName, wideValue(L"DisplayName"));
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), saved->Restore());
        EXPECT_EQ(kName, wideValue(L"DisplayName"));
        EXPECT_EQ(kOwn, wideValue(kOwnName));
        EXPECT_FALSE(Value("UninstallString").exists);
    }
}

std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

TEST_F(RegisterUninstallTest, ListOfProgramsValues) {
    TempFolder target{"size"};
    // Mail.exe>Other.exe and Data.bin installed 5000 + 2000 bytes, the settings file 100 and
    // the program 1: 7101 bytes, 7 KB rounded up. Mail.exe in the folder is not one of them.
    WriteFileBytes(target / "Mail.exe", std::string(1000, 'm'));
    WriteFileBytes(target / "Other.exe", std::string(5000, 'o'));
    WriteFileBytes(target / "Data.bin", std::string(2000, 'd'));
    WriteFileBytes(target / "SETUP.INF", std::string(100, 's'));
    WriteFileBytes(target / "SETUP.EXE", "x");
    context.FileList.AddTail("Data.bin");
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", target.Path().c_str()), "Bye");
    struct Case { const char* name; DWORD type; std::string bytes; } cases[] = {
        {"InstallLocation", REG_SZ, SzBytes(target.Path())},
        {"EstimatedSize", REG_DWORD, DwordBytes(7)},
        {"NoModify", REG_DWORD, DwordBytes(1)},
        {"NoRepair", REG_DWORD, DwordBytes(1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, Value(c.name).type) << c.name;
        EXPECT_EQ(c.bytes, Value(c.name).bytes) << c.name;
    }
}

TEST_F(RegisterUninstallTest, NoValuesWithoutMessage) {
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "");
    EXPECT_FALSE(Value("InstallLocation").exists);
    EXPECT_FALSE(Value("EstimatedSize").exists);
}

TEST_F(RegisterUninstallTest, NoEntryWithoutMessage) {
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "");
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
}

TEST_F(RegisterUninstallTest, EarlierEntryKeepsItsOtherValues) {
    WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", "Old Name");
    WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "HelpLink", "http://example.invalid/");
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "Bye");
    EXPECT_EQ(SzBytes("Mail Client"), Value("DisplayName").bytes);
    EXPECT_EQ(SzBytes("http://example.invalid/"), Value("HelpLink").bytes);
}

TEST_F(RegisterUninstallTest, EmptyFileListWritesNoIcon) {
    context.FileList.RemoveAll();
    RegisterUninstall(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", "C:\\Apps\\Mail\\"), "Bye");
    EXPECT_FALSE(Value("DisplayIcon").exists);
    EXPECT_EQ(SzBytes("\"C:\\Apps\\Mail\\SETUP.EXE\" u"), Value("UninstallString").bytes);
}

}  // namespace

namespace {

// The version values come from the main program as installed (File0's target part).
TEST_F(RegisterUninstallTest, VersionFromTheInstalledMainProgram) {
    TempFolder target{"version"};
    struct Case { std::string program; bool versioned; } cases[] = {
        {FixtureVersionedExe(), true},
        {FixtureMainExe(), false},
    };
    for (const auto& c : cases) {
        // An earlier install left values; a program without a version must not inherit them.
        WriteRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayVersion", "0.1");
        ASSERT_TRUE(CopyFileA(c.program.c_str(), (target / "Other.exe").c_str(), FALSE)) << c.program;
        ASSERT_TRUE(CopyFileA(FixtureVersionedExe().c_str(), (target / "Mail.exe").c_str(), FALSE));
        RegisterUninstall(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()), "Bye");
        RegValue display = Value("DisplayVersion"), major = Value("VersionMajor"), minor = Value("VersionMinor");
        EXPECT_EQ(c.versioned, display.exists) << c.program;
        EXPECT_EQ(c.versioned, major.exists) << c.program;
        EXPECT_EQ(c.versioned, minor.exists) << c.program;
        if (!c.versioned)
            continue;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), display.type);
        EXPECT_EQ(SzBytes("2.5.0.7"), display.bytes);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), major.type);
        EXPECT_EQ(DwordBytes(2), major.bytes);
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), minor.type);
        EXPECT_EQ(DwordBytes(5), minor.bytes);
    }
}

TEST_F(RegisterUninstallTest, VersionValuesGoWithTheEntry) {
    TempFolder target{"version"};
    ASSERT_TRUE(CopyFileA(FixtureVersionedExe().c_str(), (target / "Other.exe").c_str(), FALSE));
    RegisterUninstall(context, UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()), "Bye");
    ASSERT_TRUE(Value("DisplayVersion").exists);
    RemoveUninstallEntry(context);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
}

}  // namespace

namespace {

// Every file the list installs counts once, under the name it is installed as, as it will be
// after the restart; what lies outside the folder or was never placed does not count.
TEST(InstalledSize, EveryListedFileOnce) {
    TempFolder target{"sizes"};
    for (int count : {12, 300, 1001}) {
        SetupContext context;
        context.ExePath = "D:\\disk1\\SETUP.EXE";
        WriteFileBytes(target / "SETUP.INF", std::string(100, 's'));
        WriteFileBytes(target / "SETUP.EXE", std::string(7, 'x'));
        PendingReplacements replaced;
        ULONGLONG expected = 100 + 7;
        for (int i = 0; i < count; ++i) {
            std::string name = "sub" + std::to_string(i % 7) + "\\f" + std::to_string(i) + ".dat";
            std::string entry = name;
            size_t size = 1024 + i % 97;  // a KB or more: a file missed or counted twice shows
            if (i % 10 == 3) {
                entry = "..\\" + name;  // outside the folder: never counted
                size = 0;
            } else if (i % 10 == 5) {
                size = 0;  // listed, never placed
            } else if (i % 10 == 7) {
                entry = "src" + std::to_string(i) + ".dat>" + name;  // counted under its target
            } else if (i % 10 == 9) {
                name = "f" + std::to_string(i) + ".ini";
                entry = name + ">other.ini";  // settings-type: installed under its source name
            }
            if (size)
                WriteFileBytes(target / name, std::string(size, 'f'));
            if (i == count - 2) {
                // In use during the install: counts as its replacement waiting for the restart.
                std::string waiting = static_cast<const char*>(PendingReplacementPath((target.Path() + name).c_str()));
                WriteFileBytes(waiting, std::string(size + 500, 'w'));
                replaced.Add((target.Path() + name).c_str());
                size += 500;
            }
            expected += size;
            context.FileList.AddTail(entry.c_str());
        }
        context.FileCount = count;
        DWORD kb = InstalledSizeKB(context, UninstallerFiles(context, "D:\\disk1\\SETUP.INF", target.Path().c_str()), &replaced);
        EXPECT_EQ((expected + 1023) / 1024, kb) << count;
    }
}

}  // namespace

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "util/text/ProfileSection.h"
#include "app/Settings.h"
#include "support/TestSupport.h"

using namespace testing_support;

TEST(SettingsFilePath, LastDotOfTheWholePath) {
    struct Case { const char* exePath; const char* expected; } cases[] = {
        {"D:\\disk1\\SETUP.EXE", "D:\\disk1\\SETUP.INF"},
        {"C:\\tmp\\setup.new.exe", "C:\\tmp\\setup.new.INF"},
        {"C:\\my.dir\\setup", "C:\\my.INF"},
        {"C:\\nodots\\setup", "INF"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, SettingsFilePath(c.exePath)) << c.exePath;
}

static std::vector<std::string> Entries(const CList<CString>& list) {
    std::vector<std::string> entries;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        entries.push_back(static_cast<const char*>(list.GetNext(pos)));
    return entries;
}

class LoadSettingsTest : public ::testing::Test {
protected:
    // Loads settingsText as the settings file of <dir>\SETUP.EXE.
    void Load(const std::string& settingsText) {
        WriteFileBytes(dir / "SETUP.INF", settingsText);
        context.ExePath = (dir / "SETUP.EXE").c_str();
        LoadSettings(app, context);
    }
    TempFolder dir;
    CWinApp app;
    SetupContext context;
};

TEST_F(LoadSettingsTest, ReadsEveryKey) {
    Load("[Settings]\nAppTitle=App\nVender=Pub\nProduct=Mail Client\nSendTo=1\nClient=Mail\nMAPI=mapi.dll\n"
         "UninstMessage=Bye\n"
         "[Capabilities]\nDescription=Desc\nFileAssociations=.eml\nUrlAssociations=mailto,news\nProgId=MyMail\n"
         "[Files]\nFile0=Mail.exe\nFile1=a.exe>bin\\b.exe\n[Group]\nItem0=Mail.exe>Mail Client\nItem1=Readme.txt\n");
    EXPECT_STREQ((dir / "SETUP.INF").c_str(), app.m_pszProfileName);
    EXPECT_STREQ("App", context.AppTitle);
    EXPECT_STREQ("Pub", context.Vender);
    EXPECT_STREQ("Mail Client", context.Product);
    EXPECT_STREQ("1", context.SendTo);
    EXPECT_STREQ("Mail", context.Client);
    EXPECT_STREQ("mapi.dll", context.MAPI);
    EXPECT_STREQ("Desc", context.Description);
    EXPECT_STREQ(".eml", context.FileAssociations);
    EXPECT_STREQ("mailto,news", context.UrlAssociations);
    EXPECT_STREQ("MyMail", context.ProgId);
    EXPECT_EQ((std::vector<std::string>{"Mail.exe", "a.exe>bin\\b.exe"}), Entries(context.FileList));
    EXPECT_EQ(2, context.FileCount);
    EXPECT_EQ((std::vector<std::string>{"Mail.exe>Mail Client", "Readme.txt"}), Entries(context.GroupList));
}

TEST_F(LoadSettingsTest, ProgIdDefaultsToAppTitle) {
    Load("[Settings]\nAppTitle=App\n[Capabilities]\nDescription=D\n");
    EXPECT_STREQ("App", context.ProgId);
}

TEST_F(LoadSettingsTest, EmptyAppTitleReadsNothingElse) {
    Load("[Settings]\nVender=Pub\nProduct=P\n[Capabilities]\nProgId=X\nUrlAssociations=mailto\n"
         "[Files]\nFile0=a.exe\n[Group]\nItem0=a.exe\n");
    EXPECT_STREQ("", context.AppTitle);
    EXPECT_STREQ("Pub", context.Vender);
    EXPECT_STREQ("", context.ProgId);
    EXPECT_STREQ("", context.UrlAssociations);
    EXPECT_TRUE(context.FileList.IsEmpty());
    EXPECT_EQ(0, context.FileCount);
    EXPECT_TRUE(context.GroupList.IsEmpty());
}

TEST_F(LoadSettingsTest, ListsStopAtTheFirstGap) {
    struct Case { const char* files; std::vector<std::string> expected; } cases[] = {
        {"File0=a\nFile2=c\n", {"a"}},
        {"File1=b\n", {}},
        {"File0=a\nFile1=\nFile2=c\n", {"a"}},
        {"File0=a\nFile1=b\nFile2=c\nFile3=d\nFile4=e\nFile5=f\nFile6=g\nFile7=h\nFile8=i\nFile9=j\nFile10=k\n",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
        {"File00=a\n", {}},
    };
    for (const auto& c : cases) {
        SetupContext fresh;
        fresh.ExePath = (dir / "SETUP.EXE").c_str();
        WriteFileBytes(dir / "SETUP.INF", std::string("[Settings]\nAppTitle=App\n[Files]\n") + c.files);
        LoadSettings(app, fresh);
        EXPECT_EQ(c.expected, Entries(fresh.FileList)) << c.files;
        EXPECT_EQ(static_cast<int>(c.expected.size()), fresh.FileCount) << c.files;
    }
}

// Lists far longer than the first read's buffer, and sections after them, come whole: the
// files of 20,000 entries that large applications ship, with and without more text around.
TEST(ListKey, WordThenIndex) {
    struct Case { const char* word; int index; const char* key; } cases[] = {
        {"File", 0, "File0"},
        {"Item", 3, "Item3"},
        {"File", 19999, "File19999"},
        {"File", 2147483647, "File2147483647"},
        {"AVeryLongWordOfMoreThanTwenty", 7, "AVeryLongWordOfMoreT7"},  // the word is cut to 20
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.key, ListKey(c.word, c.index)) << c.key;
        char key[kListKeySize];
        FormatListKey(key, c.word, c.index);
        EXPECT_STREQ(c.key, key) << c.key;
    }
}

TEST_F(LoadSettingsTest, LongListsComeWhole) {
    struct Case { int count; const char* before; const char* after; } cases[] = {
        {3000, "", ""},
        {20000, "", "[Group]\nItem0=Readme.txt\n"},
        {20000, "; a comment\n[Other]\nKey=value\n", "[Group]\nItem0=Readme.txt\n"},
    };
    for (const auto& c : cases) {
        std::string text = std::string("[Settings]\nAppTitle=App\n") + c.before + "[Files]\n";
        std::vector<std::string> expected;
        for (int i = 0; i < c.count; ++i) {
            expected.push_back("sub" + std::to_string(i % 200) + "\\file" + std::to_string(i) + ".dat");
            text += "File" + std::to_string(i) + "=" + expected.back() + "\n";
        }
        text += c.after;
        SetupContext fresh;
        fresh.ExePath = (dir / "SETUP.EXE").c_str();
        WriteFileBytes(dir / "SETUP.INF", text);
        LoadSettings(app, fresh);
        EXPECT_EQ(c.count, fresh.FileCount) << c.count;
        EXPECT_TRUE(expected == Entries(fresh.FileList)) << c.count;
        EXPECT_EQ(c.after[0] ? 1 : 0, fresh.GroupList.GetCount()) << c.count;
    }
}

TEST_F(LoadSettingsTest, LongValueIsCutTo4095Characters) {
    Load("[Settings]\nAppTitle=App\nProduct=" + std::string(5000, 'p') + "\n");
    EXPECT_EQ(4095, context.Product.GetLength());
}

TEST_F(LoadSettingsTest, MissingFileGivesEmptyValues) {
    context.ExePath = (dir / "NONE.EXE").c_str();
    LoadSettings(app, context);
    EXPECT_STREQ("", context.AppTitle);
    EXPECT_STREQ((dir / "NONE.INF").c_str(), app.m_pszProfileName);
    // Empty by the length the reader returns, whatever the buffers held before.
    EXPECT_STREQ("", app.GetProfileString("Settings", "Product", ""));
    CList<CString> files;
    EXPECT_EQ(0, ReadProfileList(app.m_pszProfileName, kFilesSection, kFilesKeyWord, files));
    EXPECT_STREQ("", ProfileSection((dir / "NONE.REC").c_str(), kFilesSection).Get("File0"));
}

TEST_F(LoadSettingsTest, EmptyValueReadsEmptyWhateverTheDefault) {
    Load("[Settings]\nAppTitle=App\nUninstMessage=\n");
    EXPECT_STREQ("", app.GetProfileString("Settings", "UninstMessage", "default"));
    EXPECT_STREQ("default", app.GetProfileString("Settings", "Missing", "default"));
}

TEST_F(LoadSettingsTest, SectionReaderGivesWhatTheProfileReaderGives) {
    const char* lines[] = {
        "File0=plain", "file1 = spaced ", "FILE2=\"quoted\"", "File3='single'", "File4=\"open", "File5=\"\"",
        "File6=a=b", "File7=", "File8", "File9=first", "File9=second", "  File10=indented", "File11=tab\there",
        "File12=x\"", "File13=\"mixed'", "File14=\"", "File15= \" spaced quotes \" ",
    };
    std::string text = "[Settings]\nAppTitle=App\n[Files]\n";
    for (const char* line : lines)
        text += std::string(line) + "\n";
    text += "File16=" + std::string(5000, 'v') + "\n";
    Load(text);
    ProfileSection section(app.m_pszProfileName, "Files");
    for (int i = 0; i <= 18; ++i) {
        std::string key = "File" + std::to_string(i);
        EXPECT_EQ(std::string(app.GetProfileString("Files", key.c_str(), "")), std::string(section.Get(key.c_str())))
            << key;
    }
    EXPECT_STREQ("", ProfileSection(app.m_pszProfileName, "NoSuchSection").Get("File0"));
}

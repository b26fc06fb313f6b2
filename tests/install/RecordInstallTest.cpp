// The install record as the install writes it: its text, what the settings reader makes of it,
// and the union with an earlier install's record.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/Settings.h"
#include "support/TestSupport.h"
#include "install/InstallRecord.h"

using namespace testing_support;

namespace {

#define HYOU "\x95\x5C"  // 表: its second byte is a backslash in code page 932

std::vector<std::string> Entries(const CList<CString>& list) {
    std::vector<std::string> entries;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        entries.push_back(static_cast<const char*>(list.GetNext(pos)));
    return entries;
}

class RecordInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.AppTitle = "App";
        context.Vender = "Pub";
        context.Product = "Mail Client";
        context.SendTo = "1";
        context.Client = "Mail";
        context.UrlAssociations = "mailto,news";
        context.ProgId = "MyMail";
        context.ExePath = "D:\\disk1\\SETUP.EXE";
    }
    void SetFiles(const std::vector<std::string>& entries) {
        context.FileList.RemoveAll();
        for (const auto& entry : entries)
            context.FileList.AddTail(entry.c_str());
        context.FileCount = static_cast<int>(entries.size());
    }
    // Writes the record of context's install into target and puts it in place.
    void Record(const char* message) {
        SavedUninstallEntry noEntry;
        RunJournal journal(target.Path().c_str(), UninstallEntryKey(context));
        CList<CString> targets;
        targets.AddTail(record.c_str());
        targets.AddTail(WrittenBesidePath(record.c_str()));
        OutsideNames names;
        TakeOutsideNames(context, names);
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), journal.Begin(targets, CList<CString>(), noEntry, names, ""));
        RecordFile file(UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()));
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), file.Write(context, message));
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), file.Commit(journal));
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), journal.Complete(CList<CString>(), CList<CString>()));
        journal.Finish();
        journal.End();
    }
    std::vector<std::string> RecordedFiles() {
        CList<CString> entries;
        ReadRecordedFiles(record.c_str(), entries);
        return Entries(entries);
    }

    SetupContext context;
    TempFolder target{"record-target"};
    std::string record = target / "SETUP.REC";
};

TEST_F(RecordInstallTest, NamesAndTheTargetsTheCopyPlaces) {
    SetFiles({"Main.exe>Mail.exe", "Readme.txt", "Setup.ini>User.ini", "..\\Shared.dll", "Help\\Guide.txt>Docs\\Guide.txt",
              "x>C:\\abs.txt"});
    CList<CString> none;
    EXPECT_EQ("; What the installs into this folder placed; the uninstall removes it and then this file.\r\n"
              "[Settings]\r\nAppTitle=App\r\nVender=Pub\r\nProduct=Mail Client\r\nSendTo=1\r\nClient=Mail\r\n"
              "UninstMessage=Bye.\\Thanks.\r\n"
              "[Capabilities]\r\nUrlAssociations=mailto,news\r\nProgId=MyMail\r\n"
              "[Files]\r\nFile0=Main.exe>Mail.exe\r\nFile1=Readme.txt\r\nFile2=Setup.ini\r\n"
              "File3=Help\\Guide.txt>Docs\\Guide.txt\r\n",
              std::string(InstallRecordText(context, target.Path().c_str(), "Bye.\\Thanks.", none)));
    // Without a message the uninstall shows its default: the line is left out.
    std::string text = static_cast<const char*>(InstallRecordText(context, target.Path().c_str(), "", none));
    EXPECT_EQ(std::string::npos, text.find("UninstMessage")) << text;
}

// The settings reader gives back what the install had, odd values included: the record is a
// settings file of what was placed.
TEST_F(RecordInstallTest, TheSettingsReaderReadsItBack) {
    context.Vender = "\"Quoted Pub\"";
    context.Product = "'Single'";
    context.SendTo = "a=b";
    SetFiles({"Main.exe", "dir\\" HYOU ".txt", "a=b.txt"});
    std::string message = "\"Bye\" " HYOU "\\";
    Record(message.c_str());
    CWinApp app;
    SetupContext read;
    LoadSettingsFrom(app, record.c_str(), read);
    EXPECT_STREQ(context.AppTitle, read.AppTitle);
    EXPECT_STREQ(context.Vender, read.Vender);
    EXPECT_STREQ(context.Product, read.Product);
    EXPECT_STREQ(context.SendTo, read.SendTo);
    EXPECT_STREQ(context.Client, read.Client);
    EXPECT_STREQ(context.UrlAssociations, read.UrlAssociations);
    EXPECT_STREQ(context.ProgId, read.ProgId);
    EXPECT_EQ(Entries(context.FileList), Entries(read.FileList));
    EXPECT_EQ(message, std::string(app.GetProfileString("Settings", "UninstMessage", "")));
}

// An earlier record's entries stay while their files are in the folder and this install does not
// list them; entries that leave the folder are dropped.
TEST_F(RecordInstallTest, UnionWithTheEarlierRecord) {
    std::string outside = target / "..\\outside-record.txt";
    struct Case {
        std::vector<std::string> earlier, present, listed, recorded;
    } cases[] = {
        {{"Main.exe", "Old.dll"}, {"Old.dll"}, {"Main.exe"}, {"Main.exe", "Old.dll"}},
        {{"Main.exe", "Gone.dll"}, {}, {"Main.exe"}, {"Main.exe"}},
        {{"OLD.DLL", "Notes.txt"}, {"Old.dll", "Notes.txt"}, {"Main.exe", "old.dll"}, {"Main.exe", "old.dll", "Notes.txt"}},
        {{"A.exe>B.exe", "doc\\Notes.txt"}, {"B.exe", "doc\\Notes.txt"}, {"C.exe"}, {"C.exe", "A.exe>B.exe", "doc\\Notes.txt"}},
        {{"Setup.ini"}, {"Setup.ini", "User.ini"}, {"Setup.ini>User.ini"}, {"Setup.ini"}},
        {{"..\\outside-record.txt", outside, "x>..\\outside-record.txt", "..\\y>Old.dll"},
         {"Old.dll"}, {"Main.exe"}, {"Main.exe"}},
        {{}, {"Old.dll"}, {"Main.exe"}, {"Main.exe"}},
    };
    WriteFileBytes(outside, "outside");
    for (const auto& c : cases) {
        std::string earlier = "[Files]\n";
        for (size_t i = 0; i < c.earlier.size(); ++i)
            earlier += "File" + std::to_string(i) + "=" + c.earlier[i] + "\n";
        WriteFileBytes(record, earlier);
        for (const auto& name : c.present)
            WriteFileBytes(target / name, "x");
        SetFiles(c.listed);
        Record("");
        EXPECT_EQ(c.recorded, RecordedFiles()) << c.earlier.size() << " " << c.listed[0];
        for (const auto& name : c.present)
            DeleteFileA((target / name).c_str());
    }
    DeleteFileA(outside.c_str());
}

// The new record replaces an earlier one whatever its attributes; one that is not put in place
// leaves the earlier record as it was and nothing beside it.
TEST_F(RecordInstallTest, WrittenBesideThenMovedOverTheEarlierRecord) {
    SetFiles({"Main.exe"});
    const DWORD cases[] = {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN,
                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN};
    for (DWORD attributes : cases) {
        WriteFileBytes(record, "[Files]\nFile0=Old.dll\n");
        WriteFileBytes(target / "Old.dll", "x");
        SetFileAttributesA(record.c_str(), attributes);
        {
            RecordFile abandoned(UninstallerFiles(context, SettingsFilePath(context.ExePath), target.Path().c_str()));
            EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), abandoned.Write(context, ""));
        }
        EXPECT_EQ(std::vector<std::string>({"Old.dll"}), RecordedFiles()) << attributes;
        EXPECT_EQ(std::vector<std::string>({"Old.dll", "SETUP.REC"}), ListFolder(target.Path())) << attributes;
        Record("");
        EXPECT_EQ(std::vector<std::string>({"Main.exe", "Old.dll"}), RecordedFiles()) << attributes;
        EXPECT_EQ(std::vector<std::string>({"Old.dll", "SETUP.REC"}), ListFolder(target.Path())) << attributes;
        DeleteFileA((target / "Old.dll").c_str());
    }
}

}  // namespace

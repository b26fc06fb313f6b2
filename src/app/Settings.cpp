#include "Settings.h"
#include <stdio.h>
#include "../util/Text.h"
#include "ProfileSection.h"

const char kFilesSection[] = "Files";
const char kFilesKeyWord[] = "File";
const char kGroupSection[] = "Group";
const char kGroupKeyWord[] = "Item";

CString SettingsFilePath(const char* exePath) { return UpToLast(exePath, '.') + "INF"; }

CString ListKey(const char* word, int index) {
    char key[32];
    sprintf(key, "%.20s%d", word, index);
    return key;
}

// Reads "<word>0", "<word>1", ... until the first missing or empty key.
static int ReadList(CWinApp& app, const char* section, const char* word, CList<CString>& list) {
    ProfileSection values(app, section);
    int count = 0;
    for (;;) {
        CString value = values.Get(ListKey(word, count));
        if (value.IsEmpty())
            return count;
        list.AddTail(value);
        ++count;
    }
}

void LoadSettings(CWinApp& app, SetupContext& context) {
    app.SetProfileName(SettingsFilePath(context.ExePath));
    context.AppTitle = app.GetProfileString("Settings", "AppTitle", "");
    context.Vender = app.GetProfileString("Settings", "Vender", "");
    context.Product = app.GetProfileString("Settings", "Product", "");
    context.SendTo = app.GetProfileString("Settings", "SendTo", "");
    context.Client = app.GetProfileString("Settings", "Client", "");
    context.MAPI = app.GetProfileString("Settings", "MAPI", "");
    if (context.AppTitle.IsEmpty())
        return;
    context.Description = app.GetProfileString("Capabilities", "Description", "");
    context.FileAssociations = app.GetProfileString("Capabilities", "FileAssociations", "");
    context.UrlAssociations = app.GetProfileString("Capabilities", "UrlAssociations", "");
    context.ProgId = app.GetProfileString("Capabilities", "ProgId", "");
    if (context.ProgId.IsEmpty())
        context.ProgId = context.AppTitle;
    context.FileCount = ReadList(app, kFilesSection, kFilesKeyWord, context.FileList);
    ReadList(app, kGroupSection, kGroupKeyWord, context.GroupList);
}

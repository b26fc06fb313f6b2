#include "Settings.h"
#include "../util/folder/FileSystem.h"
#include "../util/text/SystemPath.h"
#include "../util/text/Text.h"

CString SettingsFilePath(const char* exePath) {
    CString path = UpToLast(exePath, '.') + "INF";
    // A program whose own name the code page cannot spell runs under its short name, which
    // names no settings file: the one beside it is found by its long name.
    CString sibling;
    if (!FileExists(path) && LongNameSibling(exePath, L"INF", sibling))
        return sibling;
    return path;
}

void LoadSettings(CWinApp& app, SetupContext& context) { LoadSettingsFrom(app, SettingsFilePath(context.ExePath), context); }

void LoadSettingsFrom(CWinApp& app, const char* path, SetupContext& context) {
    app.SetProfileName(path);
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
    context.FileCount = ReadProfileList(path, kFilesSection, kFilesKeyWord, context.FileList);
    ReadProfileList(path, kGroupSection, kGroupKeyWord, context.GroupList);
}

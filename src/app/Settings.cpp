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

static const char* const kSettingsKeys[] = {"AppTitle", "Vender", "Product", "SendTo", "Client", "MAPI"};
static const char* const kCapabilitiesKeys[] = {"Description", "FileAssociations", "UrlAssociations", "ProgId"};

// Reads through the application's profile, whichever reader it has.
static void ReadSettings(CWinApp& app, const SettingsFile* file, const char* path, SetupContext& context) {
    CString* settings[] = {&context.AppTitle, &context.Vender, &context.Product,
                           &context.SendTo,   &context.Client, &context.MAPI};
    for (int i = 0; i < 6; ++i)
        *settings[i] = app.GetProfileString("Settings", kSettingsKeys[i], "");
    if (context.AppTitle.IsEmpty())
        return;
    CString* capabilities[] = {&context.Description, &context.FileAssociations, &context.UrlAssociations,
                               &context.ProgId};
    for (int i = 0; i < 4; ++i)
        *capabilities[i] = app.GetProfileString("Capabilities", kCapabilitiesKeys[i], "");
    if (context.ProgId.IsEmpty())
        context.ProgId = context.AppTitle;
    if (file) {
        context.FileCount = file->ReadList(kFilesSection, kFilesKeyWord, context.FileList);
        file->ReadList(kGroupSection, kGroupKeyWord, context.GroupList);
    } else {
        context.FileCount = ReadProfileList(path, kFilesSection, kFilesKeyWord, context.FileList);
        ReadProfileList(path, kGroupSection, kGroupKeyWord, context.GroupList);
    }
}

void LoadSettings(CWinApp& app, SetupContext& context) {
    CString path = SettingsFilePath(context.ExePath);
    SettingsFile* file = new SettingsFile(path);
    app.SetProfileName(path, file);
    ReadSettings(app, file, path, context);
}

void LoadSettingsFrom(CWinApp& app, const char* path, SetupContext& context) {
    app.SetProfileName(path);
    ReadSettings(app, nullptr, path, context);
}

static void AddIfUnspelled(const SettingsFile& file, const char* section, const char* key, UINT codePage,
                           CList<UnspelledSetting>& found) {
    UnspelledSetting setting;
    if (!file.Unspelled(section, key, codePage, setting.letters, sizeof(setting.letters) / sizeof(wchar_t)))
        return;
    setting.key = key;
    found.AddTail(setting);
}

void FindUnspelledSettings(const SettingsFile& file, const SetupContext& context, UINT codePage,
                           CList<UnspelledSetting>& found) {
    if (!file.IsUnicode())
        return;
    for (const char* key : kSettingsKeys)
        AddIfUnspelled(file, "Settings", key, codePage, found);
    AddIfUnspelled(file, "Settings", "UninstMessage", codePage, found);
    if (context.AppTitle.IsEmpty())
        return;
    for (const char* key : kCapabilitiesKeys)
        AddIfUnspelled(file, "Capabilities", key, codePage, found);
    for (int i = 0; i < context.FileCount; ++i)
        AddIfUnspelled(file, kFilesSection, ListKey(kFilesKeyWord, i), codePage, found);
    for (int i = 0; i < context.GroupList.GetCount(); ++i)
        AddIfUnspelled(file, kGroupSection, ListKey(kGroupKeyWord, i), codePage, found);
}

bool FindUnspelledSetting(const SetupContext& context, UnspelledSetting& found) {
    SettingsFile file(SettingsFilePath(context.ExePath));
    CList<UnspelledSetting> all;
    FindUnspelledSettings(file, context, ::GetACP(), all);
    if (all.IsEmpty())
        return false;
    found = all.GetHead();
    return true;
}

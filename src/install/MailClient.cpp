#include "MailClient.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/Text.h"
#include "../util/text/SafePath.h"
#include "UrlClass.h"

void RegisterMailClient(const SetupContext& context, const char* targetFolder, const char* mainProgramPath) {
    // Keys the uninstall would not find or could not name are not written.
    if (!IsRegistryKeyName(context.Client) || !IsRegistryKeyName(context.Product))
        return;
    ScopedRegKey client, product;
    if (!CreateRegKey(HKEY_LOCAL_MACHINE, kClientsKey + context.Client, client))
        return;
    if (!CreateRegKey(client, context.Product, product))
        return;
    SetRegString(product, "", context.Product);
    if (::lstrcmpiA(context.Client, "Mail") != 0)
        return;

    CString program(mainProgramPath);
    UrlCommands commands = {"\"" + program + "\",0", "\"" + program + "\" \"%1\""};
    if (!context.MAPI.IsEmpty())
        SetRegString(product, "DLLPath", CString(targetFolder) + context.MAPI);
    WriteUrlClass(product, "Protocols\\mailto", commands);
    {
        ScopedRegKey command;
        if (CreateRegKey(product, "shell\\open\\command", command))
            SetRegString(command, "", "\"" + program + "\"");
    }
    if (context.OsVersion.dwMajorVersion <= 5)
        return;

    {
        ScopedRegKey capabilities;
        if (CreateRegKey(product, "Capabilities", capabilities)) {
            SetRegString(capabilities, "ApplicationDescription", context.Description);
            SetRegString(capabilities, "ApplicationName", context.Product);
            ScopedRegKey urls;
            if (!context.UrlAssociations.IsEmpty() && CreateRegKey(capabilities, "UrlAssociations", urls)) {
                CList<CString> schemes;
                SplitAtCommas(context.UrlAssociations, schemes);
                for (POSITION pos = schemes.GetHeadPosition(); pos;) {
                    const CString& scheme = schemes.GetNext(pos);
                    CString className = UrlClassName(context.ProgId, scheme);
                    if (!IsRegistryKeyName(className))
                        continue;
                    SetRegString(urls, scheme, className);
                    WriteUrlClass(HKEY_CLASSES_ROOT, className, commands);
                }
            }
            urls.Close();
            ScopedRegKey startMenu;
            if (CreateRegKey(capabilities, "Startmenu", startMenu))
                SetRegString(startMenu, context.Client, context.Product);
        }
    }
    ScopedRegKey registered;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, KEY_ALL_ACCESS, registered))
        SetRegString(registered, context.Product, CString(kClientsKey) + "Mail\\" + context.Product + "\\Capabilities");
    // On the disk before the journal that would write it again goes.
    FlushRegistry();
}

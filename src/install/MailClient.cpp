#include "MailClient.h"
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"
#include "../util/Text.h"
#include "UrlClass.h"

void RegisterMailClient(const SetupContext& context, const char* targetFolder, const char* mainProgramPath) {
    if (context.Client.IsEmpty())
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
                const char* list = context.UrlAssociations;
                for (CString scheme; NextListItem(list, scheme);) {
                    CString className;
                    className.Format("%s.Url.%s", static_cast<const char*>(context.ProgId),
                                     static_cast<const char*>(scheme));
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
}

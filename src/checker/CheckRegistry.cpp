#include "CheckRegistry.h"
#include "../util/text/FileEntries.h"
#include "../util/folder/FileVersion.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "CheckValues.h"

void CheckUninstallEntry(const CWinApp& app, const SetupContext& context, CheckReport& report) {
    CString message = app.GetProfileString("Settings", "UninstMessage", "");
    CheckValue("UninstMessage", message, report);
    if (message.IsEmpty()) {
        report.Heading("Uninstall entry: none");
        report.Note("UninstMessage is empty or missing: the program is not entered in the list of installed "
                    "programs, and deployment tools cannot detect it there");
    } else {
        report.Heading("Uninstall entry HKLM\\" + CString(kUninstallKey) + "\\" + context.AppTitle);
        report.Line("DisplayName " + context.Product + ", Publisher " + context.Vender);
        CString source, target;
        if (!context.FileList.IsEmpty())
            SplitFileEntry(context.FileList.GetHead(), source, target);
        FileVersion version;
        if (IsContainedRelativePath(source) && ReadFileVersion(context.ExeFolder + source, version))
            report.Line("DisplayVersion " + FileVersionText(version) + " (from the version resource of " + source + ")");
        else
            report.Note("no DisplayVersion: the main program " + source + " has no version resource");
    }
    report.Heading("Per-user settings the uninstall removes");
    if (IsRegistryKeyName(context.Vender) && IsRegistryKeyName(context.AppTitle))
        report.Line("HKEY_USERS\\<every loaded user>\\SOFTWARE\\" + context.Vender + "\\" + context.AppTitle);
    else
        report.Problem("Vender=" + context.Vender + ", AppTitle=" + context.AppTitle +
                       ": the uninstall removes per-user keys and unread-mail entries only when both are plain names");
}

void CheckShortcuts(const SetupContext& context, const char* targetFolder, CheckReport& report) {
    report.Heading("Shortcuts to the main program (the Send To and desktop boxes)");
    if (context.FileList.IsEmpty()) {
        report.Line("none: no main program");
        return;
    }
    CString link = context.Product + ".lnk -> " + targetFolder + MainProgramSource(context.FileList);
    if (!IsSingleName(context.Product)) {
        report.Problem("Product=" + context.Product + ": not a shortcut name inside its folder; no shortcuts are made");
        return;
    }
    if (!context.SendTo.IsEmpty())
        report.Line("Send To: " + link);
    report.Line("Desktop: " + link);
}

static void CheckUrlClasses(const SetupContext& context, CheckReport& report) {
    CList<CString> schemes;
    SplitAtCommas(context.UrlAssociations, schemes);
    if (schemes.IsEmpty())
        return;
    report.Line("URL classes (Windows Vista and later):");
    for (POSITION pos = schemes.GetHeadPosition(); pos;) {
        const CString& scheme = schemes.GetNext(pos);
        report.Line("  HKEY_CLASSES_ROOT\\" + UrlClassName(context.ProgId, scheme));
        if (!IsRegistryKeyName(UrlClassName(context.ProgId, scheme)))
            report.Problem("URL class " + UrlClassName(context.ProgId, scheme) +
                           ": not one registry key name; the install skips it");
    }
}

void CheckMailClient(const SetupContext& context, const char* targetFolder, const InstalledFiles& installed,
                     CheckReport& report) {
    if (context.Client.IsEmpty()) {
        report.Heading("Mail client: none (Client is empty)");
        return;
    }
    report.Heading("Client HKLM\\" + CString(kClientsKey) + context.Client + "\\" + context.Product);
    if (::lstrcmpiA(context.Client, "Mail") != 0) {
        report.Problem("Client=" + context.Client + ": the uninstall removes only the client key under " +
                       "Clients\\Mail; this one would stay");
        return;
    }
    if (!IsRegistryKeyName(context.Client) || !IsRegistryKeyName(context.Product)) {
        report.Problem("Client=" + context.Client + ", Product=" + context.Product +
                       ": each must be one registry key name; no mail client is registered");
        return;
    }
    if (!context.MAPI.IsEmpty()) {
        report.Line("DLLPath " + CString(targetFolder) + context.MAPI);
        if (!installed.Contains(context.MAPI))
            report.Problem("MAPI=" + context.MAPI + ": the install does not put this library into the install folder");
    }
    if (!context.FileList.IsEmpty())
        report.Line("mailto handler and open command: " + CString(targetFolder) + MainProgramSource(context.FileList));
    CheckUrlClasses(context, report);
}

#include "EarlierNames.h"
#include "../transaction/InstallStore.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/FileNameCompare.h"
#include "../util/text/Text.h"
#include "UninstallRegistry.h"
#include "UninstallShortcuts.h"

// The schemes of earlier whose class the current names do not also name.
static CString SchemesGone(const OutsideNames& earlier, const OutsideNames& current) {
    CList<CString> old, now;
    SplitAtCommas(earlier.UrlAssociations, old);
    SplitAtCommas(current.UrlAssociations, now);
    CString gone;
    for (POSITION pos = old.GetHeadPosition(); pos;) {
        const CString& scheme = old.GetNext(pos);
        CString oldClass = UrlClassName(earlier.ProgId, scheme);
        bool kept = false;
        for (POSITION n = now.GetHeadPosition(); n && !kept;)
            kept = oldClass.CompareNoCase(UrlClassName(current.ProgId, now.GetNext(n))) == 0;
        if (!kept)
            gone += (gone.IsEmpty() ? "" : ",") + scheme;
    }
    return gone;
}

void RemoveEarlierNames(const char* folder) {
    InstallStore store;
    OutsideNames earlier, current;
    if (!store.FindFor(folder) || !store.ReadEarlier(folder, earlier) || !store.ReadInstall(folder, current))
        return;
    // A context that names only what goes; every other name is empty, so nothing else is touched.
    SetupContext gone;
    gone.ExeFolder = folder;
    bool productGone = !SameFileName(earlier.Product, current.Product);
    if (productGone) {
        gone.Product = earlier.Product;
        RemoveStartMenuGroups(gone);
        RemoveDesktopShortcuts(gone);
        RemoveMailClient(gone);
        RemoveRegisteredApplication(gone);
    }
    if (!earlier.SendTo.IsEmpty() && (productGone || current.SendTo.IsEmpty())) {
        // Only the shortcut named after the earlier Product: the name of still older versions
        // (the main program's) is the install's own business while Send To is on.
        RemoveSendToShortcutOf(earlier.Product);
    }
    gone.ProgId = earlier.ProgId;
    gone.UrlAssociations = SchemesGone(earlier, current);
    RemoveUrlClasses(gone);
    FlushRegistry();
    store.ForgetEarlier();
}

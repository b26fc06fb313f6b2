/*
 * Replaces the names in the context by those a protected source gives, before an uninstall uses
 * them outside its folder. The install's store is asked first, its finished install before its
 * run, then the uninstall entry naming the program. If neither answers, the files' names stay in
 * the context and its flags record that they are not vouched for.
 */
#include "VouchedNames.h"
#include "../transaction/InstallStore.h"
#include "../util/log/RunLog.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/system/UninstallEntries.h"

static void LogOverruled(const char* source, const OutsideNames& vouched, const OutsideNames& files) {
    if (SameOutsideNames(vouched, files))
        return;
    RunLogLine(CString("the settings file or record beside the program names other names than ") + source +
               ": outside the install folder only those of " + source + " (AppTitle " + vouched.AppTitle +
               ") are used");
}

// An install made before the store: the entry whose command names this program gives its key
// (AppTitle), Publisher (Vender) and DisplayName (Product).
static bool NamesOfEntry(const SetupContext& context, OutsideNames& names) {
    CList<CString> entries;
    FindUninstallEntriesNaming(context.ExePath, entries);
    // When several entries name the program, the first one found decides.
    if (entries.IsEmpty())
        return false;
    ScopedRegKey entry;
    names.AppTitle = entries.GetHead();
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, CString(kUninstallKey) + "\\" + names.AppTitle, KEY_READ, entry))
        return false;
    // The caller passes names filled from the files. They are emptied first so that a value
    // missing from the entry stays empty instead of keeping the file's.
    names.Vender.Empty();
    names.Product.Empty();
    QueryRegString(entry, "Publisher", names.Vender);
    QueryRegString(entry, "DisplayName", names.Product);
    return true;
}

void UseVouchedNames(SetupContext& context) {
    OutsideNames files, vouched;
    TakeOutsideNames(context, files);
    InstallStore store;
    StoredRun run;
    if (store.FindFor(context.ExeFolder)) {
        // A first install that was cut off has only its run's names.
        bool named = store.ReadInstall(context.ExeFolder, vouched);
        if (!named && store.ReadRun(context.ExeFolder, run)) {
            vouched = run.names;
            named = true;
        }
        if (named) {
            LogOverruled("the install's store", vouched, files);
            GiveOutsideNames(vouched, context);
            return;
        }
    }
    // Reached also when a store was found but gave neither an install nor a run. The entry
    // supplies three names; the rest of vouched keeps the files' values, which is why the classes
    // are marked as not vouched for.
    vouched = files;
    context.ClassesVouched = false;
    if (NamesOfEntry(context, vouched)) {
        LogOverruled("the uninstall entry naming this program", vouched, files);
        GiveOutsideNames(vouched, context);
        RunLogLine("an install without a store: the mail client and URL classes go only where their commands lie in the install folder");
        return;
    }
    // Both flags are false from here on, and GiveOutsideNames is not called: context keeps the
    // names it came with.
    context.NamesVouched = false;
    RunLogLine("no store and no uninstall entry vouch for the settings file's names: outside the install folder only "
               "the mail client and URL classes whose commands lie in it go");
}

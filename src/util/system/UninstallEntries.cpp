#include "UninstallEntries.h"
#include "../text/FileNameCompare.h"
#include "../folder/FileSystem.h"
#include "Registry.h"
#include "RegistryPaths.h"
#include "../text/Text.h"
#include "UninstallCommand.h"

static bool NamesProgram(const char* command, const char* programPath) {
    CString named = UninstallCommandProgram(command);
    if (named.IsEmpty())
        return false;
    if (SameFileName(named, programPath))
        return true;
    // Another spelling of the folder: the file names tell first, without opening anything.
    return SameFileName(PathFileName(named), PathFileName(programPath)) && IsSameFile(named, programPath);
}

void FindUninstallEntriesNaming(const char* programPath, CList<CString>& names) {
    ScopedRegKey list;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_READ, list))
        return;
    CList<CString> entries;
    CollectSubkeyNames(list, entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const CString& name = entries.GetNext(pos);
        ScopedRegKey entry;
        CString command;
        if (OpenRegKey(list, name, KEY_READ, entry) && QueryRegString(entry, "UninstallString", command) &&
            NamesProgram(command, programPath))
            names.AddTail(name);
    }
}

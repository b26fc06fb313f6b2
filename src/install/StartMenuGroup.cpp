#include "StartMenuGroup.h"
#include <shlobj.h>
#include "../util/folder/FileSystem.h"
#include "../util/folder/FolderTree.h"
#include "../util/log/RunLog.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "ShortcutFolders.h"

void CreateStartMenuGroup(const SetupContext& context, InstallOptions& options, const char* targetFolder,
                          LinkSession& links, InstallObserver& observer) {
    if (!options.startMenu || context.GroupList.IsEmpty()) {
        if (!context.Silent)
            observer.Open(targetFolder);
        return;
    }
    CString programs;
    if (!ResolveChosenFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, options, programs, observer))
        return;
    if (!IsShortcutName(context.Product))
        return;
    CString group = programs + context.Product;
    if (CreateDirectoryChain(group))
        ::SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, static_cast<const char*>(group), NULL);

    // Only the application's own group folder may go, never anything above it, and nothing a
    // link in it leads to.
    CString other;
    if (ResolveOtherFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, options, other))
        DeleteFolderTree(other + context.Product);

    group = EnsureTrailingBackslash(group);
    int index = 0;
    for (POSITION pos = context.GroupList.GetHeadPosition(); pos; ++index) {
        const CString& entry = context.GroupList.GetNext(pos);
        CString source, name;
        SplitFileEntry(entry, source, name);
        // A settings file must not place links outside the group, in a start-up folder say.
        if (!IsContainedRelativePath(name)) {
            CString line;
            line.Format("shortcut: Item%d=%s not made: its name leads outside the group folder", index,
                        static_cast<const char*>(entry));
            RunLogLine(line);
            continue;
        }
        CreateShellLink(links, observer, CString(targetFolder) + source, group + name + ".lnk", "");
    }
    if (!context.Silent && context.OsVersion.dwMajorVersion < 6 && FitsMaxPath(group))
        observer.Open(group);
}

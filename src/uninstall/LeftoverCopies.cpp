#include "LeftoverCopies.h"
#include <string.h>
#include "../util/text/FileEntries.h"
#include "../util/text/FileNameCompare.h"
#include "../util/text/PathSet.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"
#include "UninstallFiles.h"

static const char* const kSuffixes[] = {".~old", ".~new"};
// Both suffixes, in one listing a folder: under Wine each listing reads the whole folder.
static const char kPattern[] = "*.~*";

// The suffix of kSuffixes that name ends with exactly (not ".~older"), or null.
static const char* LeftoverSuffix(const CString& name) {
    for (const char* suffix : kSuffixes)
        if (name.GetLength() > static_cast<int>(strlen(suffix)) && EndsWithFileName(name, suffix))
            return suffix;
    return nullptr;
}

// The folders, relative to the install folder, that the targets lie in, each once.
static void TargetFolders(const CList<CString>& targets, CList<CString>& folders) {
    CList<CString> subs;
    for (POSITION pos = targets.GetHeadPosition(); pos;) {
        const CString& target = targets.GetNext(pos);
        if (IsContainedRelativePath(target))
            subs.AddTail(UpToLast(target, '\\'));
    }
    PathSet(subs).AppendDistinct(folders);
}

void RemoveLeftoverCopies(const SetupContext& context, const CList<CString>& recorded, const char* settingsPath,
                          const char* recordPath, const FolderDoor& folder) {
    CList<CString> targets;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(context.FileList.GetNext(pos), source, target);
        targets.AddTail(InstalledPart(source, target));
    }
    for (POSITION pos = recorded.GetHeadPosition(); pos;)
        targets.AddTail(EntryTarget(recorded.GetNext(pos)));
    targets.AddTail(PathFileName(context.ExePath));
    targets.AddTail(PathFileName(settingsPath));
    targets.AddTail(PathFileName(recordPath));
    PathSet known(targets);
    // Each folder the targets lie in is searched once; the common case finds nothing.
    CList<CString> folders;
    TargetFolders(targets, folders);
    for (POSITION pos = folders.GetHeadPosition(); pos;) {
        const CString& sub = folders.GetNext(pos);
        CString pattern = context.ExeFolder + sub + kPattern;
        if (!FitsMaxPath(pattern))
            continue;
        CList<CString> found;
        {
            WIN32_FIND_DATAA data;
            ScopedFindHandle find(::FindFirstFileA(pattern, &data));
            if (!find.IsValid())
                continue;
            do {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    found.AddTail(data.cFileName);
            } while (::FindNextFileA(find, &data));
        }
        for (POSITION at = found.GetHeadPosition(); at;) {
            const CString& name = found.GetNext(at);
            const char* suffix = LeftoverSuffix(name);
            if (suffix && known.Contains(sub + name.Left(name.GetLength() - static_cast<int>(strlen(suffix)))))
                RemoveInstalledTarget(folder, sub + name);
        }
    }
    RemoveSettingsFile(folder, CString(recordPath) + ".~tmp");
}

#include "LeftoverCopies.h"
#include <string.h>
#include "../util/FileEntries.h"
#include "../util/FileNameCompare.h"
#include "../util/PathSet.h"
#include "../util/SafePath.h"
#include "../util/Scoped.h"
#include "../util/Text.h"
#include "UninstallFiles.h"

static const char* const kSuffixes[] = {".~old", ".~new"};

void RemoveLeftoverCopies(const SetupContext& context, const CList<CString>& recorded, const char* settingsPath,
                          const char* recordPath, const OwnedFolder& folder) {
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
    for (POSITION pos = targets.GetHeadPosition(); pos;) {
        const CString& target = targets.GetNext(pos);
        if (!IsContainedRelativePath(target))
            continue;
        CString sub = UpToLast(target, '\\');
        bool seen = false;
        for (POSITION at = folders.GetHeadPosition(); at && !seen;)
            seen = SameFileName(folders.GetNext(at), sub);
        if (!seen)
            folders.AddTail(sub);
    }
    for (POSITION pos = folders.GetHeadPosition(); pos;) {
        const CString& sub = folders.GetNext(pos);
        for (const char* suffix : kSuffixes) {
            CString pattern = context.ExeFolder + sub + "*" + suffix;
            if (!FitsMaxPath(pattern))
                continue;
            CList<CString> found;
            WIN32_FIND_DATAA data;
            ScopedFindHandle find(::FindFirstFileA(pattern, &data));
            if (!find.IsValid())
                continue;
            do {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    found.AddTail(data.cFileName);
            } while (::FindNextFileA(find, &data));
            size_t suffixLength = strlen(suffix);
            for (POSITION at = found.GetHeadPosition(); at;) {
                const CString& name = found.GetNext(at);
                // The pattern also matches longer extensions (".~older"): only the exact suffix.
                if (name.GetLength() <= static_cast<int>(suffixLength) || !EndsWithFileName(name, suffix))
                    continue;
                CString stem = sub + name.Left(name.GetLength() - static_cast<int>(suffixLength));
                if (known.Contains(stem))
                    RemoveInstalledTarget(folder, sub + name);
            }
        }
    }
    RemoveSettingsFile(folder, CString(recordPath) + ".~tmp");
}

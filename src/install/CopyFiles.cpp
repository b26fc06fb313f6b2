#include "CopyFiles.h"
#include "../util/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/SafePath.h"
#include "../util/Text.h"

// CopyFileA, refusing paths that the system would cut or reject as too long.
static BOOL CopyWholePaths(const char* from, const char* to, BOOL failIfExists) {
    if (!FitsMaxPath(from) || !FitsMaxPath(to)) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    return ::CopyFileA(from, to, failIfExists);
}

// The copy rules, each reached with the fewest calls in the common case (a new file):
//   target absent, folder there    CopyFileA (1 call)
//   target folder missing          create it once per run, copy again
//   target present                 clear its attributes (read-only, hidden), copy over it
//   target in use                  asked about once the rest is copied, then left to the restart
//   source missing                 skipped silently
//   source and target the same     nothing to do (the installed copy run again)
//   anything else                  the copy's error code
// Under Wine a copy over a read-only file succeeds and keeps the attribute, so an existing
// target is always cleared first, never left to the copy.
namespace {

// Remembers the folders this run tried to create, so that each is tried once.
class FolderMaker {
public:
    bool Make(const CString& folder, CList<CString>& created) {
        for (POSITION pos = m_tried.GetHeadPosition(); pos;)
            if (m_tried.GetNext(pos) == folder)
                return false;
        m_tried.AddTail(folder);
        return CreateDirectoryChain(folder, &created);
    }

private:
    CList<CString> m_tried;
};

// One file to place: from where, to where, the name a report gives it, and whether a failed
// program copy is told at once (entries of [Files]; the setup program's own copies are not).
struct FileCopy {
    CString source;
    CString target;
    CString name;
    bool listed;
};

bool IsExistsError(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

bool IsDiskFullError(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

class Copier {
public:
    Copier(CopyOutcome& outcome, InstallObserver& observer) : m_outcome(outcome), m_observer(observer) {}

    // Copies a file that replaces an existing one; a target in use waits for ResolveFilesInUse.
    void Place(const FileCopy& file) {
        DWORD error = CopyReplacing(file.source, file.target);
        if (error == ERROR_SUCCESS || !FileExists(file.source))
            return;
        if (IsInUseError(error) && FileExists(file.target)) {
            m_inUse.AddTail(file);
            return;
        }
        m_outcome.failures.AddTail(FileFailure{file.name, error});
        if (file.listed && HasExtension(file.name, ".exe"))
            m_observer.ProgramCopyFailed(file.name, error);
    }

    // Settings-type files never replace a copy the user may have changed.
    void PlaceIfAbsent(const char* source, const CString& target) {
        if (CopyWholePaths(source, target, TRUE))
            m_outcome.createdFiles.AddTail(target);
    }

    // The files found in use: tried again while the user asks for it, then left to the restart.
    void ResolveFilesInUse() {
        while (!m_inUse.IsEmpty() && m_observer.RetryFilesInUse(Names(m_inUse))) {
            CList<FileCopy> tried;
            MoveAll(m_inUse, tried);
            for (POSITION pos = tried.GetHeadPosition(); pos;)
                Place(tried.GetNext(pos));
        }
        for (POSITION pos = m_inUse.GetHeadPosition(); pos;) {
            const FileCopy& file = m_inUse.GetNext(pos);
            DWORD error = ScheduleReplacement(file.source, file.target);
            if (error == ERROR_SUCCESS)
                m_outcome.replaced.Add(file.target);
            else
                m_outcome.failures.AddTail(FileFailure{file.name, error});
        }
        m_inUse.RemoveAll();
    }

private:
    // Copies source to target, replacing an existing file; ERROR_SUCCESS or the copy's error.
    DWORD CopyReplacing(const char* source, const CString& target) {
        if (CopyWholePaths(source, target, TRUE))
            return Created(target);
        DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND && FileExists(source) &&
            m_folders.Make(target.Left(FindLastChar(target, '\\')), m_outcome.createdFolders)) {
            if (CopyWholePaths(source, target, TRUE))
                return Created(target);
            error = ::GetLastError();
        }
        if (IsExistsError(error)) {
            if (IsSameFile(source, target))
                return ERROR_SUCCESS;
            ::SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
            if (CopyWholePaths(source, target, FALSE)) {
                // A replacement that an earlier run left waiting would undo this copy at the restart.
                CancelReplacement(target);
                return ERROR_SUCCESS;
            }
            return ::GetLastError();
        }
        // A new file cut short by a full disk is no file of the application.
        if (IsDiskFullError(error))
            ::DeleteFileA(target);
        return error;
    }

    DWORD Created(const CString& target) {
        m_outcome.createdFiles.AddTail(target);
        return ERROR_SUCCESS;
    }

    static CString Names(const CList<FileCopy>& files) {
        CString names;
        for (POSITION pos = files.GetHeadPosition(); pos;)
            names += (names.IsEmpty() ? CString() : CString("\n")) + files.GetNext(pos).name;
        return names;
    }

    static void MoveAll(CList<FileCopy>& from, CList<FileCopy>& to) {
        for (POSITION pos = from.GetHeadPosition(); pos;)
            to.AddTail(from.GetNext(pos));
        from.RemoveAll();
    }

    CopyOutcome& m_outcome;
    InstallObserver& m_observer;
    FolderMaker m_folders;
    CList<FileCopy> m_inUse;
};

void CopyEntry(const SetupContext& context, const char* entry, const CString& targetFolder, Copier& copier) {
    CString source, target;
    SplitFileEntry(entry, source, target);
    // An entry must not read or write outside its folders.
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target))
        return;
    if (IsSettingsTypeFile(source))
        copier.PlaceIfAbsent(context.ExeFolder + source, targetFolder + source);
    else
        copier.Place(FileCopy{context.ExeFolder + source, targetFolder + target, source, true});
}

// The setup program and its settings file are the uninstaller: a cut or missing copy of
// either would register an uninstall that cannot run.
bool IsWholeCopy(const char* source, const char* target, const CopyOutcome& outcome) {
    return HasSameContent(source, outcome.replaced.Placed(target));
}

}  // namespace

void CopyFiles(const SetupContext& context, const char* settingsPath, const char* targetFolder,
               CopyOutcome& outcome, InstallObserver& observer) {
    Copier copier(outcome, observer);
    CString folder(targetFolder);
    int position = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CopyEntry(context, context.FileList.GetNext(pos), folder, copier);
        observer.SetProgress(++position);
    }
    CString settingsTarget = CString(targetFolder) + PathFileName(settingsPath);
    copier.Place(FileCopy{settingsPath, settingsTarget, PathFileName(settingsPath), false});
    observer.SetProgress(++position);
    CString programTarget = CString(targetFolder) + PathFileName(context.ExePath);
    copier.Place(FileCopy{context.ExePath, programTarget, PathFileName(context.ExePath), false});
    observer.SetProgress(++position);

    copier.ResolveFilesInUse();
    outcome.uninstallerPlaced =
        IsWholeCopy(settingsPath, settingsTarget, outcome) && IsWholeCopy(context.ExePath, programTarget, outcome);
}

void UndoCopy(const CopyOutcome& outcome) {
    for (POSITION pos = outcome.createdFiles.GetHeadPosition(); pos;) {
        const CString& file = outcome.createdFiles.GetNext(pos);
        ::SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);  // copied read-only from a CD
        ::DeleteFileA(file);
    }
    const CList<CString>& waiting = outcome.replaced.Targets();
    for (POSITION pos = waiting.GetHeadPosition(); pos;)
        CancelReplacement(waiting.GetNext(pos));
    // Innermost first: a folder goes only once it is empty, so nothing that was there before goes.
    int count = outcome.createdFolders.GetCount();
    const CString** folders = new const CString*[count > 0 ? count : 1];
    int index = 0;
    for (POSITION pos = outcome.createdFolders.GetHeadPosition(); pos;)
        folders[index++] = &outcome.createdFolders.GetNext(pos);
    while (index > 0)
        ::RemoveDirectoryA(*folders[--index]);
    delete[] folders;
}

CString MainProgramPath(const SetupContext& context, const char* targetFolder) {
    if (context.FileList.IsEmpty())
        return CString();
    return CString(targetFolder) + MainProgramSource(context.FileList);
}

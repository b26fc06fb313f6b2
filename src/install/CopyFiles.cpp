#include "CopyFiles.h"
#include "../util/text/FileEntries.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/KillPoint.h"
#include "../util/folder/OwnedFolder.h"
#include "../util/log/RunLog.h"
#include "../util/text/PathSet.h"
#include "../util/text/RepeatedTargets.h"
#include "../util/folder/SameFileCheck.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"
#include "InstallRecord.h"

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
//   target present                 kept aside by the run journal (a read-only one loses that
//                                  attribute), then copied; one found when the run began is not
//                                  tried first
//   target in use                  asked about once the rest is copied, then its copy waits
//                                  beside it for the restart (renamed only at the commit)
//   the uninstaller's own files    written beside, flushed, and put in place by one rename
//   (setup program, settings)      (RunJournal::ReplaceWhole): the entry's command never
//                                  finds a missing or cut program
//   source not in the package      skipped silently
//   source there but unreadable    the copy's error code, a failure like any other
//   source and target the same     nothing to do (the installed copy run again)
//   target placed by an earlier one passed over: the first entry the package holds wins
//   the program's or settings' name passed over: the program's own copies take that place
//   anything else                  the copy's error code
// A run that fails puts the kept files back, one that succeeds deletes them (RunJournal). A
// rename costs no space, so a full disk cannot stop the way back.
// Under Wine every name that does not exist costs a scan of its whole folder (the search for
// another letter case), so the replacing path asks for no name it does not need.
namespace {

// Remembers the folders this run tried to create, so that each is tried once.
class FolderMaker {
public:
    bool Make(const CString& folder, CList<CString>& created) {
        for (POSITION pos = m_tried.GetHeadPosition(); pos;)
            if (m_tried.GetNext(pos) == folder)
                return false;
        m_tried.AddTail(folder);
        bool made = CreateDirectoryChain(folder, &created);
        PassKillPoint();
        return made;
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
    bool whole;  // replaced by one rename: a file the uninstall entry's command needs
};

bool IsExistsError(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

bool IsDiskFullError(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Stands for "the target is held open by a program" among the copy's results; no system error
// has this code, so a source that some program holds is never taken for it.
const DWORD kTargetInUse = 0xFFFFFFFF;
// Stands for "a link at the target's own name leads out of the install folder".
const DWORD kTargetOutside = 0xFFFFFFFE;

// A source that the package does not contain, as against one that is there but cannot be read
// or one on a medium that is gone: only the first is skipped. packageFile (the settings file)
// tells that the package's folder can still be read. A source path too long for the system
// names no file a package could hold.
bool IsMissingFromPackage(const char* source, const char* packageFile) {
    if (!FitsMaxPath(source))
        return true;
    if (::GetFileAttributesA(source) != INVALID_FILE_ATTRIBUTES)
        return false;
    DWORD error = ::GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
           ::GetFileAttributesA(packageFile) != INVALID_FILE_ATTRIBUTES;
}

// The targets whose replacement an earlier run left waiting for the restart, read once a run.
class WaitingTargets {
public:
    WaitingTargets() : m_pSet(nullptr) {}
    ~WaitingTargets() { delete m_pSet; }
    WaitingTargets(const WaitingTargets&) = delete;
    WaitingTargets& operator=(const WaitingTargets&) = delete;
    bool Contains(const char* target) {
        if (!m_pSet) {
            ReadWaitingTargets(m_targets);
            m_pSet = new PathSet(m_targets);
        }
        return m_pSet->Contains(target);
    }

private:
    CList<CString> m_targets;
    PathSet* m_pSet;  // over m_targets
};

class Copier {
public:
    Copier(RunJournal& journal, CopyOutcome& outcome, InstallObserver& observer, const char* packageFile,
           const char* folder)
        : m_journal(journal), m_outcome(outcome), m_observer(observer), m_packageFile(packageFile), m_owned(folder) {}

    // Copies a file that replaces an existing one; a target in use waits for ResolveFilesInUse.
    // False only when the package does not hold the source.
    bool Place(const FileCopy& file) {
        DWORD error = LeadsOutside(file.target) ? ERROR_ACCESS_DENIED
                      : file.whole              ? CopyWhole(file)
                                                : CopyReplacing(file.source, file.target);
        if (error == ERROR_SUCCESS)
            return true;
        if (error == kTargetInUse) {
            m_inUse.AddTail(file);
            return true;
        }
        if (IsMissingFromPackage(file.source, m_packageFile))
            return false;
        m_outcome.failures.AddTail(FileFailure{file.name, error});
        if (file.listed && HasExtension(file.name, ".exe"))
            m_observer.ProgramCopyFailed(file.name, error);
        return true;
    }

    // Settings-type files never replace a copy the user may have changed. False when the
    // package does not hold the source.
    bool PlaceIfAbsent(const char* source, const CString& target, const char* name) {
        if (LeadsOutside(target)) {
            m_outcome.failures.AddTail(FileFailure{name, ERROR_ACCESS_DENIED});
            return true;
        }
        if (CopyWholePaths(source, target, TRUE)) {
            Created(target);
            return true;
        }
        return ::GetFileAttributesA(source) != INVALID_FILE_ATTRIBUTES;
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
            // A replacement that an earlier run left waiting is kept, for a run that fails.
            CString waiting = PendingReplacementPath(file.target);
            DWORD error = ERROR_SUCCESS;
            if (m_waiting.Contains(file.target) && ::GetFileAttributesA(waiting) != INVALID_FILE_ATTRIBUTES)
                error = m_journal.KeepAside(waiting);
            if (error == ERROR_SUCCESS)
                error = PlaceWaitingCopy(file.source, file.target);
            if (error == ERROR_SUCCESS) {
                m_outcome.replaced.Add(file.target);
                PassKillPoint();
            } else {
                m_outcome.failures.AddTail(FileFailure{file.name, error});
            }
        }
        m_inUse.RemoveAll();
    }

private:
    // The install folder may be one that users without administrator rights can write to: a
    // subfolder one of them replaced by a link leads elsewhere, and nothing is written there.
    bool LeadsOutside(const CString& target) {
        if (!m_owned.LeadsOutside(target))
            return false;
        RunLogPath("refused: a folder of the install that leads outside it: ", target);
        return true;
    }

    // Opens the earlier file at target with access, without following a link at its own name:
    // ERROR_SUCCESS, the open's error (a program that holds the file refuses writers), or
    // kTargetOutside where the file really lies outside the install folder. A user may have put
    // a link there, and nothing is moved, written or deleted through it.
    DWORD OpenTarget(const CString& target, DWORD access) {
        const DWORD shared = access == GENERIC_WRITE ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        ScopedHandle file(::CreateFileA(target, access, shared, NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL));
        if (!file.IsValid())
            return ::GetLastError();
        if (m_owned.HoldsHandle(file, target))
            return ERROR_SUCCESS;
        RunLogPath("refused: a file of the install that leads outside it: ", target);
        return kTargetOutside;
    }

    // Copies source to target, replacing an existing file; ERROR_SUCCESS, kTargetInUse or the
    // copy's error.
    DWORD CopyReplacing(const char* source, const CString& target) {
        // A target that lay there when the run began is replaced at once: under Wine a copy that
        // finds its target costs half a copy before it fails. A missing source leaves it as it is.
        if (m_journal.FoundBefore(target) && ::GetFileAttributesA(source) != INVALID_FILE_ATTRIBUTES)
            return Replace(source, target);
        if (CopyWholePaths(source, target, TRUE))
            return Created(target);
        DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND && FileExists(source) &&
            m_folders.Make(target.Left(FindLastChar(target, '\\')), m_outcome.createdFolders)) {
            if (CopyWholePaths(source, target, TRUE))
                return Created(target);
            error = ::GetLastError();
        }
        if (IsExistsError(error))
            return Replace(source, target);
        // A new file cut short by a full disk is no file of the application.
        if (IsDiskFullError(error))
            ::DeleteFileA(target);
        return error;
    }

    // Writes source beside target and puts it in target's place by one rename; ERROR_SUCCESS,
    // kTargetInUse or the error.
    DWORD CopyWhole(const FileCopy& file) {
        DWORD attributes = ::GetFileAttributesA(file.target);
        bool existed = attributes != INVALID_FILE_ATTRIBUTES;
        if (existed && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return ERROR_ACCESS_DENIED;  // as a copy over a folder is refused
        if (existed && m_sameFile.IsSameFile(file.source, file.target))
            return ERROR_SUCCESS;
        CString written = WrittenBesidePath(file.target);
        DWORD error = ERROR_SUCCESS;
        if (!CopyWholePaths(file.source, written, FALSE))
            error = ::GetLastError();
        if (error == ERROR_SUCCESS)
            error = FlushFile(written);
        if (error == ERROR_SUCCESS)
            error = m_journal.ReplaceWhole(written, file.target);
        if (error != ERROR_SUCCESS) {
            ::DeleteFileA(written);
            return existed && IsInUseError(error) ? kTargetInUse : error;
        }
        if (!existed)
            return Created(file.target);
        if (m_waiting.Contains(file.target))
            m_outcome.supersededWaiting.AddTail(file.target);
        return ERROR_SUCCESS;
    }

    // The earlier file goes aside first, so that a failed run can put it back.
    DWORD Replace(const char* source, const CString& target) {
        if (m_sameFile.IsSameFile(source, target))
            return ERROR_SUCCESS;
        // A read-only file refuses the writer that tells whether a program holds it, so it loses
        // its attributes first, once its location is checked; a file that is put back gets them
        // back from the journal. Others go aside as they are (under Wine a change of attributes
        // costs three server requests).
        DWORD attributes = ::GetFileAttributesA(target);
        bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        DWORD error = readOnly ? OpenTarget(target, FILE_READ_ATTRIBUTES) : ERROR_SUCCESS;
        bool cleared = error == ERROR_SUCCESS && readOnly && ::SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
        if (error == ERROR_SUCCESS)
            error = OpenTarget(target, GENERIC_WRITE);
        if (error == ERROR_SUCCESS)
            error = m_journal.KeepAside(target);
        if (error != ERROR_SUCCESS) {
            if (cleared)
                ::SetFileAttributesA(target, attributes);
            if (error == kTargetOutside)
                return ERROR_ACCESS_DENIED;
            return IsInUseError(error) && FileExists(target) ? kTargetInUse : error;
        }
        if (!CopyWholePaths(source, target, TRUE)) {
            error = ::GetLastError();
            // Cut short, or a source that cannot be read: the kept file comes back at once (or
            // with the undo, where it cannot now).
            ::DeleteFileA(target);
            m_journal.PutBackKept(target);
            return error;
        }
        PassKillPoint();
        // A replacement that an earlier run left waiting would undo this copy at the restart:
        // it goes once the run is complete (a run that fails leaves it as it was).
        if (m_waiting.Contains(target))
            m_outcome.supersededWaiting.AddTail(target);
        return ERROR_SUCCESS;
    }

    DWORD Created(const CString& target) {
        m_outcome.createdFiles.AddTail(target);
        PassKillPoint();
        return ERROR_SUCCESS;
    }

    // One name per line; past kMaxNamesShown only their count, as the failure box does.
    static CString Names(const CList<FileCopy>& files) {
        CString names;
        int shown = 0;
        for (POSITION pos = files.GetHeadPosition(); pos && shown < kMaxNamesShown; ++shown)
            names += (names.IsEmpty() ? CString() : CString("\n")) + files.GetNext(pos).name;
        if (files.GetCount() > shown) {
            CString more;
            more.Format("\n... (+%d)", files.GetCount() - shown);
            names += more;
        }
        return names;
    }

    static void MoveAll(CList<FileCopy>& from, CList<FileCopy>& to) {
        for (POSITION pos = from.GetHeadPosition(); pos;)
            to.AddTail(from.GetNext(pos));
        from.RemoveAll();
    }

    RunJournal& m_journal;
    CopyOutcome& m_outcome;
    InstallObserver& m_observer;
    const char* m_packageFile;
    OwnedFolder m_owned;
    FolderMaker m_folders;
    SameFileCheck m_sameFile;
    WaitingTargets m_waiting;
    CList<FileCopy> m_inUse;
};

// Where an entry's file goes; false for one that must not be copied.
bool EntryTargetPath(const char* entry, const CString& targetFolder, CString& source, CString& target) {
    SplitFileEntry(entry, source, target);
    // An entry must not read or write outside its folders.
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target))
        return false;
    // Settings-type files go under their source name.
    target = targetFolder + (IsSettingsTypeFile(source) ? source : target);
    return true;
}

// False when the entry places nothing: it leaves its folders or the package lacks its source.
bool CopyEntry(const SetupContext& context, const char* entry, const CString& targetFolder, Copier& copier) {
    CString source, target;
    if (!EntryTargetPath(entry, targetFolder, source, target))
        return false;
    if (IsSettingsTypeFile(source))
        return copier.PlaceIfAbsent(context.ExeFolder + source, target, source);
    return copier.Place(FileCopy{context.ExeFolder + source, target, source, true, false});
}

// The setup program and its settings file are the uninstaller: a cut or missing copy of
// either would register an uninstall that cannot run.
bool IsWholeCopy(const char* source, const char* target, const CopyOutcome& outcome) {
    return HasSameContent(source, outcome.replaced.Placed(target));
}

}  // namespace

void CopyFiles(const SetupContext& context, const UninstallerFiles& files, RunJournal& journal, CopyOutcome& outcome,
               InstallObserver& observer) {
    Copier copier(journal, outcome, observer, files.settingsSource, files.folder);
    // Each file of the folder is placed once: a second copy would put the first one aside
    // over the earlier version's file.
    RepeatedTargets repeats(context.FileList, PathFileName(files.program), PathFileName(files.settings));
    int position = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        const CString& entry = context.FileList.GetNext(pos);
        if (repeats.MayPlace(position) && CopyEntry(context, entry, files.folder, copier))
            repeats.Placed(position);
        observer.SetProgress(++position);
    }
    copier.Place(FileCopy{files.settingsSource, files.settings, PathFileName(files.settingsSource), false, true});
    observer.SetProgress(++position);
    copier.Place(FileCopy{files.programSource, files.program, PathFileName(files.programSource), false, true});
    observer.SetProgress(++position);

    copier.ResolveFilesInUse();
    outcome.uninstallerPlaced = IsWholeCopy(files.settingsSource, files.settings, outcome) &&
                                IsWholeCopy(files.programSource, files.program, outcome);
}

void CopyTargets(const SetupContext& context, const UninstallerFiles& files, CList<CString>& targets) {
    CString source, target;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;)
        if (EntryTargetPath(context.FileList.GetNext(pos), files.folder, source, target))
            targets.AddTail(target);
    // The uninstaller's files, and the names their new copies wait under.
    const CString* uninstaller[] = {&files.settings, &files.program};
    for (const CString* file : uninstaller) {
        targets.AddTail(*file);
        targets.AddTail(WrittenBesidePath(*file));
    }
}

CString MainProgramPath(const SetupContext& context, const char* targetFolder) {
    if (context.FileList.IsEmpty())
        return CString();
    return CString(targetFolder) + MainProgramSource(context.FileList);
}

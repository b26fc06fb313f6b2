#pragma once
// The run journal: how an install that is ended half-way (a kill, a restart, a power cut) or
// that fails never loses the version that was installed before.
//
// Before a run changes anything in its folder it writes, and flushes to the disk, a journal
// beside the setup program's copy, "SETUP.JNL" whatever the program's own name, so that any
// setup program that works on the folder later finds it:
// every target it may replace with the name of its backup, every file and folder it may
// create, the saved uninstall entry, the replacements that earlier runs left waiting for the
// restart, and the engine's word for what it does once the run is committed. A target that the
// run replaces is first kept under its backup name; a backup is never overwritten and never
// deleted before the run is complete or taken back.
//   - A run that fails takes itself back from the journal (RollBack): every backup returns,
//     what the run created goes, the earlier entry returns. Each step is checked; what cannot
//     be restored is reported and the journal stays for the next start.
//   - A run that succeeds commits (Complete): the renames it leaves for the restart and the
//     earlier ones it superseded are written first, then the one write that marks it complete.
//     Only then are its renames given to the system's list (Finish), the backups deleted, the
//     engine's last steps done, and the journal deleted (End). A restart before the commit
//     finds nothing in the list of this run's: the next start takes the run back.
//   - Every start of the program looks for a journal in the folder it works on first
//     (RecoverInterruptedRun, Recovery.h): it takes a run that was not complete back, and
//     finishes one that was, its last steps included.
// The journal is text in the code page, one "key=value" line each:
//   State=Running | State=Complete        (rewritten in place when the run is complete)
//   Entry=, EntryExisted=, EntryValue=     the saved uninstall entry (SavedUninstallEntry)
//   Made=n                                 the run made the folder and the n-1 folders above it
//   After=word                             what the engine does once the run is committed
//   Folder=C:\...\sub                      a folder the run creates below it (full path), outermost first
//   Replace=attributes,waiting,backup>target   a target there before the run
//   Create=waiting,target                  a target that was not there
//   End=                                   the plan is whole
//   Cancel=target                          (after End) an earlier waiting replacement that
//                                          the complete run superseded
//   Rename=target                          (after End) "<target>.~new" takes target's place at
//                                          the restart
// Targets and backups are relative to the folder; waiting counts the renames of
// "<target>.~new" to target that the system's list held before the run.
//
// The folder may be one that users without administrator rights can write to, so the journal
// found there is read as untrusted input (RunJournalRead.cpp): it is acted on only when it is
// wholly what this program could have written for this folder. A link, a file past a size no
// plan reaches, a line of any other shape, a name that leaves the folder (a drive, a root,
// "..", a stream, a device), a folder outside it, an entry of another key or with values this
// program never writes: the journal is not the program's own, and nothing it names is touched.
// Nor is one whose plan, and once the run is complete what it appended, is not byte for byte
// what the administrator-only store (InstallStore.h) says the run wrote in this folder: whether
// the run is complete is the store's word, not the file's.
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"
#include "FileFailure.h"
#include "InstallStore.h"
#include "../util/folder/FolderDoor.h"
#include "SavedUninstallEntry.h"

// The journal of a run in folder (which ends with a backslash).
CString RunJournalPath(const char* folder);
// Where the new copy of a file that is replaced whole waits beside it: "<target>.~tmp". The
// plan holds it as a file the run creates.
CString WrittenBesidePath(const char* target);

// What reading a journal found.
enum JournalReading {
    kNoJournal,       // there is none
    kJournalRead,     // the program's own: it may be acted on
    kJournalNotOurs,  // something else lies there under its name: it must not be acted on
};

class RunJournal {
public:
    // One file of the plan; names relative to the folder.
    struct Target {
        CString name;
        CString backup;    // empty: the target was not there before the run
        DWORD attributes;  // the target's before the run
        int waiting;       // renames "<name>.~new" to name in the system's list before the run
        bool kept;         // this run moved the earlier file aside
        bool duplicate;    // named before in the plan: the first one stands for it
        bool flushed;      // its new file was on the disk when it took the name
    };

    // entryKey: the program's uninstall entry below HKEY_LOCAL_MACHINE, the only key a journal
    // may restore.
    RunJournal(const char* folder, const char* entryKey);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // Plans the run over targets (full paths in the folder; each is taken once) and the folders
    // the run has made already (full paths, outermost first), saves entry's lines and after
    // (letters and digits: the engine's word for its steps after the commit), tells the store
    // the run's names and the plan's digest, and writes the journal to the disk. ERROR_SUCCESS,
    // or the error that kept it from the disk: then the run must change nothing.
    DWORD Begin(const CList<CString>& targets, const CList<CString>& createdFolders, const SavedUninstallEntry& entry,
                const OutsideNames& names, const char* after);

    // Moves target (a full path the plan holds) aside under its backup name. A target that was
    // not there before the run, or whose earlier file is already kept, is the run's own: it is
    // deleted. ERROR_SUCCESS or the error: one of IsInUseError's where a program holds target
    // against writers, kLeadsOutside where it is a link; a target the plan lacks is refused.
    DWORD KeepAside(const char* target);

    // Puts target's earlier file back from its backup now, where this run kept it aside and its
    // new copy failed: the failure leaves the earlier file in place. ERROR_SUCCESS also when
    // nothing was kept; on an error the undo tries again.
    DWORD PutBackKept(const char* target);

    // True when target (a full path) lay there when the run began and is not kept aside yet: the
    // plan names its backup.
    bool FoundBefore(const char* target) const;

    // Puts written (a new file beside target, flushed) in target's place by one rename, so that
    // target is whole at every instant: the earlier file is kept under its backup name as a
    // second name of the same file (a copy where the volume has no such names). Both full paths
    // the plan holds. ERROR_SUCCESS or the error (one of IsInUseError's where a program holds
    // target open).
    DWORD ReplaceWhole(const char* written, const char* target);

    // The commit: the run placed everything. Every file it placed (or left waiting as
    // "<target>.~new") is flushed to the disk first, by one flush of the volume where the system
    // allows it; then the earlier waiting replacements (full target paths) that the run
    // superseded, and the targets whose "<target>.~new" takes their place at the restart, go to
    // the disk, then the one write that marks the run complete.
    DWORD Complete(const CList<CString>& supersededWaiting, const CList<CString>& waitingRenames);
    // Carries out a complete run's commit, once or again after a cut: the superseded
    // replacements go, each of the run's renames missing from the system's list is carried out
    // now where nothing holds its target any more, else added to the list; the backups go (one
    // in use at the restart). The journal stays for End. ERROR_SUCCESS, or the error of a rename
    // the system's list refused.
    DWORD Finish();
    // After Finish: how many of the run's new files wait for the restart.
    int LeftForRestart() const { return m_leftForRestart; }
    // The engine's last steps are done: the journal goes.
    void End();
    // A journal cut while its plan was written, before anything changed: it goes, and so does
    // the store's word on its run.
    void Discard();
    // Takes the run back; notRestored gets what could not be restored. The journal goes only
    // when nothing is left; otherwise it stays for the next start.
    void RollBack(CList<FileFailure>& notRestored);

    // Reads the journal left in the folder.
    JournalReading Read();
    bool IsComplete() const { return m_complete; }
    const CString& After() const { return m_after; }
    const CString& Path() const { return m_path; }
    // The door through which the run changes its folder.
    const FolderDoor& Door() const { return m_door; }
    // The plan was written to its end: without it the run had changed nothing yet.
    bool IsWhole() const { return m_whole; }

private:
    Target* Find(const char* relative) const;
    void AddTarget(const char* name, const char* backup, DWORD attributes);
    void Index();
    CString Relative(const char* path) const;
    void SettleWaitingRenames(bool complete);
    DWORD FlushPlaced(const CList<CString>& waitingRenames) const;
    DWORD ScheduleRenames();
    DWORD PlaceIfFree(const char* waiting, const char* path) const;
    void AddLines(const char* key, const CList<CString>& paths, CList<CString>& names, CString& text) const;
    static const DWORD kAtEnd = 0xFFFFFFFF;
    DWORD WriteAt(DWORD offset, const char* bytes, DWORD length);
    void CloseFile();
    bool ReadLine(char* line);
    bool ReadPlanLine(char* line);
    bool MatchesStore(const char* text, const char* planEnd, const char* end);

    CString m_folder;
    CString m_path;
    CString m_entryKey;
    Target* m_pTargets;
    int m_nTargets;
    int m_nCapacity;
    Target** m_pIndex;  // sorted by name, each name once
    int m_nIndexed;
    int m_madeLevels;  // the install folder and the folders above it that the run made; -1: unread
    HANDLE m_file;     // the journal this run writes, held from Begin to its end
    CList<CString> m_folders;
    CList<CString> m_cancel;
    CList<CString> m_renames;
    CString m_after;
    SavedUninstallEntry m_entry;        // as read from the journal
    const SavedUninstallEntry* m_pEntry;  // the one to restore
    InstallStore m_store;                 // the administrator-only word on the run
    bool m_complete;
    bool m_whole;  // the plan was written to its end
    int m_leftForRestart;
    FolderDoor m_door;
};

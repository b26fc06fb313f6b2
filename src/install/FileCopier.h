#pragma once
// The copy of one run's files into the install folder, file by file, through the journal's door.
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"
#include "../transaction/RunJournal.h"
#include "../util/folder/SameFileCheck.h"
#include "CopyFiles.h"
#include "CopySupport.h"
#include "InstallObserver.h"

// One file to place: from where, to where, the name a report gives it, and whether a failed
// program copy is told at once (entries of [Files]; the setup program's own copies are not).
struct FileCopy {
    CString source;
    CString target;
    CString name;
    bool listed;
    bool whole;  // replaced by one rename: a file the uninstall entry's command needs
};

class FileCopier {
public:
    FileCopier(RunJournal& journal, CopyOutcome& outcome, InstallObserver& observer, const char* packageFile)
        : m_journal(journal), m_door(journal.Door()), m_outcome(outcome), m_observer(observer),
          m_packageFile(packageFile) {}

    // Copies a file that may replace an existing one; a target in use waits for
    // ResolveFilesInUse. False only when the package does not hold the source.
    bool Place(const FileCopy& file);
    // Settings-type files never replace a copy the user may have changed. False when the
    // package does not hold the source.
    bool PlaceIfAbsent(const char* source, const CString& target, const char* name);
    // The files found in use: tried again while the user asks for it, then left to the restart.
    void ResolveFilesInUse();

private:
    bool LeadsOutside(const CString& target);
    DWORD Refused(DWORD error, const CString& target);
    DWORD CopyReplacing(const char* source, const CString& target);
    DWORD CopyWhole(const FileCopy& file);
    DWORD Replace(const char* source, const CString& target);
    DWORD Created(const CString& target);

    RunJournal& m_journal;
    const FolderDoor& m_door;
    CopyOutcome& m_outcome;
    InstallObserver& m_observer;
    const char* m_packageFile;
    FolderMaker m_folders;
    SameFileCheck m_sameFile;
    WaitingTargets m_waiting;
    CList<FileCopy> m_inUse;
};

#pragma once
// What the copy keeps for a run besides its outcome: the folders it tried to create, the targets
// whose replacement an earlier run left waiting, and whether a missing source is one the package
// lacks.
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"
#include "../util/text/PathSet.h"

// Remembers the folders this run tried to create, so that each is tried once.
class FolderMaker {
public:
    // Creates folder and the folders above it; created gets each one made, outermost first.
    bool Make(const CString& folder, CList<CString>& created);

private:
    CList<CString> m_tried;
};

// The targets whose replacement an earlier run left waiting for the restart, read once a run.
class WaitingTargets {
public:
    WaitingTargets() : m_pSet(nullptr) {}
    ~WaitingTargets() { delete m_pSet; }
    WaitingTargets(const WaitingTargets&) = delete;
    WaitingTargets& operator=(const WaitingTargets&) = delete;
    bool Contains(const char* target);

private:
    CList<CString> m_targets;
    PathSet* m_pSet;  // over m_targets
};

// A source that the package does not contain, as against one that is there but cannot be read
// or one on a medium that is gone: only the first is skipped. packageFile (the settings file)
// tells that the package's folder can still be read. A source path too long for the system
// names no file a package could hold.
bool IsMissingFromPackage(const char* source, const char* packageFile);

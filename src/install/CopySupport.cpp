#include "CopySupport.h"
#include <windows.h>
#include "../util/folder/FileSystem.h"
#include "../util/folder/PendingReplacement.h"
#include "../util/system/KillPoint.h"
#include "../util/text/SafePath.h"

bool FolderMaker::Make(const CString& folder, CList<CString>& created) {
    for (POSITION pos = m_tried.GetHeadPosition(); pos;)
        if (m_tried.GetNext(pos) == folder)
            return false;
    m_tried.AddTail(folder);
    bool made = CreateDirectoryChain(folder, &created);
    PassKillPoint();
    return made;
}

bool WaitingTargets::Contains(const char* target) {
    if (!m_pSet) {
        ReadWaitingTargets(m_targets);
        m_pSet = new PathSet(m_targets);
    }
    return m_pSet->Contains(target);
}

bool IsMissingFromPackage(const char* source, const char* packageFile) {
    if (!FitsMaxPath(source))
        return true;
    if (::GetFileAttributesA(source) != INVALID_FILE_ATTRIBUTES)
        return false;
    DWORD error = ::GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
           ::GetFileAttributesA(packageFile) != INVALID_FILE_ATTRIBUTES;
}

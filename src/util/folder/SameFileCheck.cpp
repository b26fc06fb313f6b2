#include "SameFileCheck.h"
#include "../text/FileNameCompare.h"
#include "FileSystem.h"
#include "../text/Text.h"

bool SameFileCheck::IsSameFile(const char* first, const char* second) {
    CString firstFolder = UpToLast(first, '\\'), secondFolder = UpToLast(second, '\\');
    CString pair = firstFolder + "|" + secondFolder;
    bool sameFolder;
    if (!m_sameFolders.Find(pair, sameFolder)) {
        sameFolder = IsSameFolder(firstFolder, secondFolder);
        m_sameFolders.Add(pair, sameFolder);
    }
    if (!sameFolder)
        return false;
    return SameFileName(first + firstFolder.GetLength(), second + secondFolder.GetLength()) ||
           ::IsSameFile(first, second);
}

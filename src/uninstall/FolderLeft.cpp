#include "FolderLeft.h"
#include <windows.h>
#include "../framework/AfxString.h"
#include "../util/text/FileNameCompare.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"

// A name GetTempFileNameA gives with the prefix "~DS".
static bool IsAsideCopy(const char* name) {
    CString text(name);
    return text.GetLength() > 7 && text.Left(3).CompareNoCase("~DS") == 0 && HasExtension(text, ".tmp");
}

static bool HoldsAnything(const CString& folder, const char* programName, int depth) {
    WIN32_FIND_DATAA data;
    ScopedFindHandle find(::FindFirstFileA(folder + "*", &data));
    if (!find.IsValid())
        return false;
    do {
        const char* name = data.cFileName;
        if (!lstrcmpA(name, ".") || !lstrcmpA(name, ".."))
            continue;
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (!isFolder) {
            if (depth > 0 || (!SameFileName(name, programName) && !IsAsideCopy(name)))
                return true;
        } else if (isLink || depth > 64 || HoldsAnything(folder + name + "\\", programName, depth + 1)) {
            return true;  // a link is never entered; it is something left
        }
    } while (::FindNextFileA(find, &data));
    return false;
}

bool FolderHoldsMoreThanProgram(const char* folder, const char* programPath) {
    return HoldsAnything(folder, PathFileName(programPath), 0);
}

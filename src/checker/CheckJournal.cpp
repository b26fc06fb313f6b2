#include "CheckJournal.h"
#include <stdlib.h>
#include "../util/text/FileNameCompare.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"

static int CompareNames(const void* a, const void* b) {
    return CompareFileNames(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

void CheckShippedJournal(const SetupContext& context, CheckReport& report) {
    CList<CString> journals;
    WIN32_FIND_DATAA found;
    ScopedFindHandle find(::FindFirstFileA(context.ExeFolder + "*.JNL", &found));
    if (!find.IsValid())
        return;
    do {
        // The pattern also matches a longer extension through its short name: only ".JNL".
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && HasExtension(found.cFileName, ".jnl"))
            journals.AddTail(found.cFileName);
    } while (::FindNextFileA(find, &found));
    // In the order of their names, whatever order the folder lists them in.
    int count = journals.GetCount(), index = 0;
    const char** names = new const char*[count ? count : 1];
    for (POSITION pos = journals.GetHeadPosition(); pos;)
        names[index++] = journals.GetNext(pos);
    qsort(names, count, sizeof(const char*), CompareNames);
    for (int i = 0; i < count; ++i)
        report.Problem(CString(names[i]) + ": a run journal in the package folder " + context.ExeFolder +
                       "; the setup program takes a journal beside it for a run that was cut off there, so a "
                       "package never ships one: remove it");
    delete[] names;
}

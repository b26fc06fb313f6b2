// Benchmark: filling the directory list in a folder of 20,000 subfolders, next to the bare
// enumeration of the same folder and to sorting by insertion as each name arrives.
// Run: tests/chooser/bench.sh (after scripts/build.sh --with-tests)
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"
#include "ui/CurrentDir.h"
#include "ui/DirList.h"
#include "ui/DirListModel.h"

using namespace testing_support;

namespace {

// Times the steps of filling the directory list on one generated folder and prints them side by
// side. After making the subfolders, main changes into their folder, because the enumeration, the
// model and the list box fill all work on the current directory. The insertion sort then reuses
// the names the model collected, so its time contains no disk access.
double Seconds(LARGE_INTEGER start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

int Enumerate() {
    int count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(".\\*.*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        // Skips "." and ".." along with other dot names, which the list leaves out as well.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.cFileName[0] != '.')
            ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 in atoi, and the benchmark then runs on an empty folder.
    int count = argc > 1 ? atoi(argv[1]) : 20000;
    TempFolder folder("bench");
    unsigned seed = 2024;
    LARGE_INTEGER start = Now();
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245 + 12345;
        char name[64];
        // The closing index keeps each name unique, even when the five digits repeat; the mixed
        // capitals put case folding to work.
        wsprintfA(name, "%s%05u-%d", (seed >> 16) & 1 ? "Folder" : "folder", (seed >> 8) % 100000, i);
        CreateDirectoryA((folder.Path() + name).c_str(), NULL);
    }
    printf("made %d subfolders in %.2f s\n", count, Seconds(start));
    ChangeDirectory(folder.Path().c_str());

    start = Now();
    int found = Enumerate();
    double enumeration = Seconds(start);

    start = Now();
    CList<CString> lines;
    AddSubfolderLines(lines);
    double model = Seconds(start);

    HWND owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    CDirList list;
    list.Attach(CreateWindowA("ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                              LBS_NOTIFY | WS_VSCROLL, 0, 0, 300, 200, owner, NULL, NULL, NULL));
    start = Now();
    list.Fill();
    double fill = Seconds(start);

    // Sorting by insertion as each name arrives: the same order, in quadratic time.
    std::vector<const CString*> sorted;
    start = Now();
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        // The pointers refer to elements inside lines, so that list must stay unchanged while they
        // are used.
        const CString* name = &lines.GetNext(pos);
        size_t at = 0;
        // The scan starts at the front for each name. At worst 20,000 names need 20,000 * 19,999 /
        // 2, about 200 million, comparisons.
        while (at < sorted.size() && CompareFolderNames(*sorted[at], *name) <= 0)
            ++at;
        sorted.insert(sorted.begin() + at, name);
    }
    double insertion = Seconds(start);

    // The list has more lines than subfolders found, as it also shows the folders of the path
    // itself.
    printf("subfolders found:               %d (list lines %d)\n", found, list.GetCount());
    printf("bare enumeration:               %.3f s\n", enumeration);
    printf("enumeration + sort (the model): %.3f s\n", model);
    printf("Fill into the list box:         %.3f s\n", fill);
    printf("insertion sort of the names:    %.3f s (for comparison)\n", insertion);
    DestroyWindow(owner);
    // Leaves the benchmark folder before its TempFolder object is destroyed on return.
    SetCurrentDirectoryA("C:\\");
    return 0;
}

// The least an install or an uninstall of the bench's generated application needs, run as a
// program of its own, as setup.exe runs, so that both meet the same process and file-system
// state. Times only its loop and writes the seconds to RESULT.
//   bare_loops copy COUNT FOLDERS SOURCE TARGET RESULT    folders, then fail-if-exists copies into new targets
//   bare_loops copysize COUNT FOLDERS SOURCE TARGET RESULT  the same, each copy followed by its size, which
//                                                        the uninstall entry's estimated size needs
//   bare_loops overwrite COUNT FOLDERS SOURCE TARGET RESULT  each file copied over the one there, with
//                                                        its size: the least an upgrade needs
//   bare_loops delete COUNT FOLDERS TARGET RESULT         one delete per file
//   bare_loops checkeddelete COUNT FOLDERS TARGET RESULT  each file opened without following a link
//                                                        at its name, its real location asked and
//                                                        found inside the folder, then deleted
//                                                        through that handle: the least a deletion
//                                                        that never follows a link needs under Wine,
//                                                        whose DeleteFileA deletes what a host
//                                                        symbolic link at the name leads to
// Files are named as the bench generates them: sub<i % FOLDERS>\file<i>.dat, then SETUP.INF and SETUP.EXE.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(int count, int folders) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[64];
        sprintf(name, "sub%d\\file%05d.dat", i % folders, i);
        names.push_back(name);
    }
    return names;
}

double Seconds(LARGE_INTEGER start) {
    LARGE_INTEGER end, frequency;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

// One file deleted through a handle whose real location lies below folder (a final path ending
// in a backslash); false when it does not or the system refuses.
bool DeleteChecked(const std::string& path, const std::wstring& folder) {
    wchar_t wide[MAX_PATH], final[2 * MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH))
        return false;
    HANDLE file = CreateFileW(wide, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD length = GetFinalPathNameByHandleW(file, final, 2 * MAX_PATH, 0);
    FILE_DISPOSITION_INFO disposition = {TRUE};
    bool deleted = length > folder.size() && length < 2 * MAX_PATH &&
                   CompareStringOrdinal(final, static_cast<int>(folder.size()), folder.c_str(),
                                        static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL &&
                   SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition));
    CloseHandle(file);
    return deleted;
}

// The real location of folder, with a backslash at its end; empty when it cannot be told.
std::wstring FinalFolder(const std::string& folder) {
    std::string path = folder.size() > 3 && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    wchar_t final[2 * MAX_PATH];
    DWORD length = handle == INVALID_HANDLE_VALUE ? 0 : GetFinalPathNameByHandleW(handle, final, 2 * MAX_PATH, 0);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (length == 0 || length >= 2 * MAX_PATH)
        return std::wstring();
    std::wstring text(final, length);
    return text.back() == L'\\' ? text : text + L'\\';
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    bool overwrite = mode == "overwrite";
    bool sized = mode == "copysize" || overwrite;
    bool copy = (mode == "copy" || sized) && argc == 7;
    bool checked = mode == "checkeddelete";
    if (!copy && !((mode == "delete" || checked) && argc == 6)) {
        fprintf(stderr, "usage: bare_loops copy|copysize|overwrite COUNT FOLDERS SOURCE TARGET RESULT | "
                        "delete|checkeddelete COUNT FOLDERS TARGET RESULT\n");
        return 2;
    }
    int count = atoi(argv[2]), folders = atoi(argv[3]);
    if (folders < 1)
        folders = 1;
    std::vector<std::string> names = Names(count, folders);
    std::string source = copy ? argv[4] : "", target = copy ? argv[5] : argv[4];
    // Built before the clock starts: the program's own list is read as part of its fixed cost.
    std::vector<std::string> from, to;
    for (const std::string& name : names) {
        from.push_back(source + name);
        to.push_back(target + name);
    }
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    int failed = 0;
    if (copy) {
        CreateDirectoryA(target.c_str(), NULL);
        for (int i = 0; i < folders && i < count; ++i)
            CreateDirectoryA((target + "sub" + std::to_string(i)).c_str(), NULL);
        unsigned long long bytes = 0;
        WIN32_FILE_ATTRIBUTE_DATA data;
        for (size_t i = 0; i < from.size(); ++i) {
            failed += !CopyFileA(from[i].c_str(), to[i].c_str(), !overwrite);
            if (sized && GetFileAttributesExA(to[i].c_str(), GetFileExInfoStandard, &data))
                bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
        if (sized && bytes == 0 && !from.empty())
            ++failed;  // sizes that were never read would time nothing
        failed += !CopyFileA((source + "SETUP.INF").c_str(), (target + "SETUP.INF").c_str(), !overwrite);
        failed += !CopyFileA((source + "SETUP.EXE").c_str(), (target + "SETUP.EXE").c_str(), !overwrite);
    } else if (checked) {
        std::wstring folder = FinalFolder(target);
        failed += folder.empty();
        for (const std::string& path : to)
            failed += !DeleteChecked(path, folder);
        failed += !DeleteChecked(target + "SETUP.INF", folder);
    } else {
        for (const std::string& path : to)
            failed += !DeleteFileA(path.c_str());
        failed += !DeleteFileA((target + "SETUP.INF").c_str());
    }
    double seconds = Seconds(start);
    // A loop that did not do its work would time nothing: no figure.
    if (failed) {
        fprintf(stderr, "bare_loops: %d of %d calls failed\n", failed, count + (copy ? 2 : 1));
        return 1;
    }
    FILE* result = fopen(argv[copy ? 6 : 5], "w");
    if (!result)
        return 1;
    fprintf(result, "%.6f\n", seconds);
    fclose(result);
    return 0;
}

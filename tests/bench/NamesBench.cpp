// The cost of comparing file names as the file system folds them, against the byte-wise
// comparison of the C library that only folds A to Z: 20,000 names sorted and looked up, as the
// journal, the repeated targets and the path sets do, in three sets: ASCII names as the bench's
// packages have them, names with the code page's own letters from their first character on,
// and such names whose folders are ASCII. Prints figures; judges nothing.
//   names_bench [rounds]
#include <windows.h>
#include <mbstring.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "util/text/FileNameCompare.h"
#include "util/text/RepeatedTargets.h"
#include "Stopwatch.h"

namespace {

long g_comparisons = 0;

int ByteWise(const void* a, const void* b) {
    ++g_comparisons;
    return _mbsicmp(*static_cast<const unsigned char* const*>(a), *static_cast<const unsigned char* const*>(b));
}

int Folded(const void* a, const void* b) {
    ++g_comparisons;
    return CompareFileNames(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

// The code page's spelling of a wide letter, or "" when it has none.
std::string Spell(const wchar_t* wide) {
    char buffer[16];
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, buffer, sizeof(buffer), NULL, &usedDefault);
    return length > 0 && !usedDefault ? buffer : "";
}

// Sorts the names and looks each one up; seconds per round, the best of the rounds.
double SortAndLookUp(const std::vector<std::string>& names, int (*compare)(const void*, const void*), int rounds,
                     long* comparisons) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        std::vector<const char*> sorted;
        for (const std::string& name : names)
            sorted.push_back(name.c_str());
        g_comparisons = 0;
        LARGE_INTEGER start = Now();
        qsort(sorted.data(), sorted.size(), sizeof(const char*), compare);
        for (const std::string& name : names) {
            const char* key = name.c_str();
            if (!bsearch(&key, sorted.data(), sorted.size(), sizeof(const char*), compare))
                fprintf(stderr, "lost %s\n", key);
        }
        double seconds = Seconds(start, Now());
        if (seconds < best)
            best = seconds;
        *comparisons = g_comparisons;
    }
    return best;
}

double RepeatedTargetsOf(const std::vector<std::string>& names, int rounds) {
    CList<CString> list;
    for (const std::string& name : names)
        list.AddTail(name.c_str());
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start = Now();
        RepeatedTargets repeats(list, "SETUP.EXE", "SETUP.INF");
        double seconds = Seconds(start, Now());
        if (seconds < best)
            best = seconds;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 3;
    const int kCount = 20000, kFolders = 200;
    // Letters of the code page beyond ASCII: Latin ones where it has them, else Japanese.
    std::string letter = Spell(L"\u00fc"), upper = Spell(L"\u00dc");
    if (letter.empty()) {
        letter = Spell(L"\u30a2");  // ア
        upper = Spell(L"\u30ab");   // カ
    }
    std::vector<std::string> ascii, local, localFiles;
    for (int i = 0; i < kCount; ++i) {
        char name[64];
        sprintf(name, "sub%d\\file%05d.dat", i % kFolders, i);
        ascii.push_back(name);
        std::string folder = (i % 2 ? letter : upper) + "sub" + std::to_string(i % kFolders) + "\\";
        std::string file = letter + "file" + std::to_string(i) + ".dat";
        local.push_back(folder + file);
        localFiles.push_back(std::string("sub") + std::to_string(i % kFolders) + "\\" + file);
    }
    printf("code page %u, %d names, best of %d rounds; %s comparison\n", GetACP(), kCount, rounds,
           HasSystemOrdinal() ? "the system's ordinal" : "the upper-case table's");
    printf("%-44s %12s %12s %8s %12s\n", "set", "byte-wise s", "folded s", "ratio", "comparisons");
    struct Set { const char* name; const std::vector<std::string>* names; } sets[] = {
        {"ASCII (sub17\\file00017.dat)", &ascii},
        {"the code page's letters from the first on", &local},
        {"ASCII folders, files with such letters", &localFiles},
    };
    for (const Set& set : sets) {
        long before = 0, after = 0;
        double byteWise = SortAndLookUp(*set.names, ByteWise, rounds, &before);
        double folded = SortAndLookUp(*set.names, Folded, rounds, &after);
        printf("%-44s %12.4f %12.4f %8.2f %12ld\n", set.name, byteWise, folded, folded / byteWise, after);
    }
    printf("RepeatedTargets of %d entries (sort and groups): ASCII %.4f s, the code page's letters %.4f s\n", kCount,
           RepeatedTargetsOf(ascii, rounds), RepeatedTargetsOf(local, rounds));
    return 0;
}

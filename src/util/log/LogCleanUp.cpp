#include "LogCleanUp.h"
#include <string.h>
#include "../folder/HandleDeletion.h"
#include "../system/Scoped.h"
#include "../text/WidePath.h"

const char kLogFirstWords[] = "setup program, version ";

namespace {

// The byte-order mark, the time stamp "yyyy-mm-dd hh:mm:ss.mmm " and the first words: what the
// writer puts first in every log.
bool BeginsAsLog(HANDLE file) {
    static const char kMark[] = "\xEF\xBB\xBF";
    static const char kStamp[] = "0000-00-00 00:00:00.000 ";
    const int kStampAt = sizeof(kMark) - 1;
    const int kWordsAt = kStampAt + sizeof(kStamp) - 1;
    const int length = kWordsAt + static_cast<int>(strlen(kLogFirstWords));
    char bytes[64];
    DWORD read = 0;
    if (length > static_cast<int>(sizeof(bytes)) || !::ReadFile(file, bytes, length, &read, NULL) ||
        read != static_cast<DWORD>(length) || memcmp(bytes, kMark, kStampAt) != 0)
        return false;
    for (int i = 0; kStamp[i]; ++i) {
        char c = bytes[kStampAt + i];
        if (kStamp[i] == '0' ? (c < '0' || c > '9') : c != kStamp[i])
            return false;
    }
    return memcmp(bytes + kWordsAt, kLogFirstWords, length - kWordsAt) == 0;
}

// Neither a folder nor a link, and no second name: through a hard link another file's data
// would stand at a log's name.
bool IsPlainFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return ::GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & kNotPlain) &&
           info.nNumberOfLinks == 1;
}

// The handle reaches the entry folder\name itself. Wine opens what a Unix link at the name leads
// to, whatever the flags say, and only the handle's real location gives that away. Where the
// system cannot tell locations (Windows XP, which has no links to files) the attributes decide.
bool IsEntryOf(HANDLE file, const WidePath& folderFinal, const wchar_t* name) {
    if (!CanTellFinalPaths())
        return true;
    WidePath final, expected;
    return FinalPathOf(file, final) && expected.Set(folderFinal, folderFinal.Length()) && expected.Append(name) &&
           final.SameAs(expected);
}

}  // namespace

void RemoveOldLogs(const wchar_t* folder, LogListing& listing, int keep) {
    WidePath folderFinal;
    if (CanTellFinalPaths()) {
        ScopedHandle opened(::CreateFileW(folder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL));
        if (!opened.IsValid() || !FinalPathOf(opened, folderFinal))
            return;  // where the folder lies is unknown: nothing can be shown to lie in it
    }
    listing.SortNewestFirst();
    int kept = 0;
    for (int i = 0; i < listing.Count(); ++i) {
        WideText path;
        path.Append(folder);
        path.Append(listing[i].name);
        if (path.Length() >= MAX_PATH)
            continue;
        // A log another run still writes is shared for reading only: it does not open here.
        ScopedHandle file(OpenForDeletion(path.Get(), FILE_READ_DATA));
        if (!file.IsValid() || !IsPlainFile(file) || !IsEntryOf(file, folderFinal, listing[i].name) ||
            !BeginsAsLog(file))
            continue;
        if (kept < keep)
            ++kept;
        else
            DeleteThroughHandle(file);
    }
}

#include "DirListModel.h"
#include "../util/system/Scoped.h"
#include "../util/text/SystemPath.h"
#include "../util/text/Text.h"

namespace {

// Where the root ends: after "C:\", or at the backslash that ends the server of "\\server\...".
int RootLength(const char* path) {
    int length = lstrlenA(path);
    if (path[0] != '\\' || path[1] != '\\')
        return length < 3 ? length : 3;
    int end = FindFirstChar(path + 2, '\\');
    return end == kNotFound ? length : end + 2;
}

// One character as a number: a double-byte character whole, a single byte folded to lower case.
unsigned CharCode(const char*& p) {
    unsigned ch = static_cast<BYTE>(*p);
    const char* next = NextChar(p);
    if (next - p == 2) {
        ch = (ch << 8) | static_cast<BYTE>(p[1]);
    } else if (ch >= 'A' && ch <= 'Z') {
        ch += 'a' - 'A';
    }
    p = next;
    return ch;
}

void MergeRuns(const CString** names, const CString** scratch, int first, int middle, int end) {
    int left = first;
    int right = middle;
    int out = first;
    while (left < middle && right < end) {
        // Taking from the left run on equality keeps equal names in their order.
        if (CompareFolderNames(*names[right], *names[left]) < 0)
            scratch[out++] = names[right++];
        else
            scratch[out++] = names[left++];
    }
    while (left < middle)
        scratch[out++] = names[left++];
    while (right < end)
        scratch[out++] = names[right++];
    for (int i = first; i < end; ++i)
        names[i] = scratch[i];
}

// A folder's name as the list shows it: its own name where the code page spells it, else its
// short name, which the system makes of ASCII letters; false for neither (no short names on
// the volume): such a folder cannot be entered, so it is not offered.
bool UsableFolderName(const WIN32_FIND_DATAW& data, CString& name) {
    return ExactAnsiText(data.cFileName, name) ||
           (data.cAlternateFileName[0] && ExactAnsiText(data.cAlternateFileName, name));
}

}  // namespace

int AddPathLines(const char* path, CList<CString>& lines) {
    int split = RootLength(path);
    lines.AddTail(CString(path, split));
    // Pieces between backslashes; the scan steps over double-byte characters, whose
    // second byte may be a backslash.
    int level = 0;
    const char* piece = path + split;
    for (const char* p = piece;; p = NextChar(p)) {
        if (*p == '\\' || *p == '\0') {
            if (p > piece) {
                lines.AddTail(CString(piece, static_cast<int>(p - piece)));
                ++level;
            }
            if (*p == '\0')
                break;
            piece = p + 1;
        }
    }
    return level;
}

void AddSubfolderLines(CList<CString>& lines) {
    CList<CString> found;
    WIN32_FIND_DATAW data;
    {
        ScopedFindHandle find(::FindFirstFileW(L".\\*.*", &data));
        if (!find.IsValid())
            return;
        do {
            CString name;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.cFileName[0] != L'.' &&
                UsableFolderName(data, name))
                found.AddTail(name);
        } while (::FindNextFileW(find, &data));
    }

    int count = found.GetCount();
    if (count == 0)
        return;
    const CString** names = new const CString*[count];
    POSITION pos = found.GetHeadPosition();
    for (int i = 0; i < count; ++i)
        names[i] = &found.GetNext(pos);
    SortFolderNames(names, count);
    for (int i = 0; i < count; ++i)
        lines.AddTail(*names[i]);
    delete[] names;
}

int CompareFolderNames(const char* a, const char* b) {
    while (*a && *b) {
        unsigned ca = CharCode(a);
        unsigned cb = CharCode(b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return *a ? 1 : (*b ? -1 : 0);
}

void SortFolderNames(const CString** names, int count) {
    // Bottom-up merge sort: stable like insertion, but a folder with tens of thousands of
    // subfolders does not take quadratic time.
    if (count < 2)
        return;
    const CString** scratch = new const CString*[count];
    for (int width = 1; width < count; width *= 2) {
        for (int first = 0; first < count - width; first += 2 * width) {
            int end = first + 2 * width < count ? first + 2 * width : count;
            MergeRuns(names, scratch, first, first + width, end);
        }
    }
    delete[] scratch;
}

DirPicture LinePicture(int index, int level) {
    if (index > level)
        return kClosedFolderCell;
    return index == level ? kCurrentFolderCell : kOpenFolderCell;
}

int LinePictureLeft(int index, int level) {
    if (index > level)
        return 2 + 4 * level + 4;
    return 2 + 4 * index;
}

CString AncestorPath(const CList<CString>& lines) {
    CString path;
    int i = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos; ++i) {
        const CString& text = lines.GetNext(pos);
        // A drive root already ends with a backslash; a server root does not.
        if (i >= 2 || (i == 1 && path[0] == '\\'))
            path += '\\';
        path += text;
    }
    return path;
}

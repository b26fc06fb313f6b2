#include "RunLog.h"
#include <wchar.h>
#include "../../framework/AfxString.h"

namespace {

HANDLE g_file = INVALID_HANDLE_VALUE;
bool g_opened = false;         // an open was tried: lines go to the file, or nowhere
CString g_pending;             // UTF-8 lines written before the open
wchar_t g_path[MAX_PATH] = L"";

// A wide text on the heap; the log never cuts a path or a command line.
class WideText {
public:
    WideText() : m_text(nullptr), m_length(0) { Append(L""); }
    explicit WideText(const char* ansi) : WideText() { AppendAnsi(ansi); }
    ~WideText() { delete[] m_text; }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;

    const wchar_t* Get() const { return m_text; }
    int Length() const { return m_length; }
    void Append(const wchar_t* text) { AppendCount(text, ::lstrlenW(text)); }
    void AppendCount(const wchar_t* text, int count) {
        wchar_t* joined = new wchar_t[m_length + count + 1];
        if (m_length)
            ::CopyMemory(joined, m_text, m_length * sizeof(wchar_t));
        ::CopyMemory(joined + m_length, text, count * sizeof(wchar_t));
        m_length += count;
        joined[m_length] = L'\0';
        delete[] m_text;
        m_text = joined;
    }
    void AppendAnsi(const char* ansi) {
        int size = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, NULL, 0);
        if (size <= 1)
            return;
        wchar_t* wide = new wchar_t[size];
        ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, size);
        AppendCount(wide, size - 1);
        delete[] wide;
    }

private:
    wchar_t* m_text;
    int m_length;
};

void Emit(const char* utf8, int length) {
    if (!g_opened) {
        g_pending += utf8;
        return;
    }
    if (g_file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (!::WriteFile(g_file, utf8, static_cast<DWORD>(length), &written, NULL) ||
        written != static_cast<DWORD>(length)) {
        // A full disk or a lost volume: the run goes on without its log.
        ::CloseHandle(g_file);
        g_file = INVALID_HANDLE_VALUE;
    }
}

// Writes the time stamp, line and a line break in UTF-8.
void EmitLine(const wchar_t* line) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    WideText text;
    wchar_t stamp[32];
    ::wsprintfW(stamp, L"%04u-%02u-%02u %02u:%02u:%02u.%03u ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond, now.wMilliseconds);
    text.Append(stamp);
    text.Append(line);
    text.Append(L"\r\n");
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.Get(), text.Length() + 1, NULL, 0, NULL, NULL);
    if (size <= 1)
        return;
    char* utf8 = new char[size];
    ::WideCharToMultiByte(CP_UTF8, 0, text.Get(), text.Length() + 1, utf8, size, NULL, NULL);
    Emit(utf8, size - 1);
    delete[] utf8;
}

// path in its long form when it exists (a short name stands for a name outside the code page).
void AppendFullPath(WideText& text, const char* path) {
    WideText given(path);
    // The program builds no path of MAX_PATH or more (such a name is only reported), and some
    // systems' long-name lookup does not take one.
    DWORD size = given.Length() < MAX_PATH ? ::GetLongPathNameW(given.Get(), NULL, 0) : 0;
    if (size > 0) {
        wchar_t* full = new wchar_t[size];
        DWORD length = ::GetLongPathNameW(given.Get(), full, size);
        if (length > 0 && length < size) {
            text.AppendCount(full, static_cast<int>(length));
            delete[] full;
            return;
        }
        delete[] full;
    }
    text.Append(given.Get());
}

// A log name is "<prefix><yyyy-mm-dd> #<n>.log", prefix being "Setup <product> ".
struct LogName {
    wchar_t name[MAX_PATH];
    wchar_t date[11];
    unsigned number;
    bool plainFile;  // neither a folder nor a link: one this program may remove
};

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads date and number from the part of a name after the prefix; false for other names
// (another product's whose title starts like this one's, or a file of someone else's).
bool ParseRest(const wchar_t* rest, LogName& log) {
    static const wchar_t kPattern[] = L"0000-00-00 #";
    for (int i = 0; kPattern[i]; ++i) {
        if (kPattern[i] == L'0' ? !IsDigit(rest[i]) : rest[i] != kPattern[i])
            return false;
    }
    ::CopyMemory(log.date, rest, 10 * sizeof(wchar_t));
    log.date[10] = L'\0';
    const wchar_t* digits = rest + 12;
    unsigned number = 0;
    int count = 0;
    for (; IsDigit(digits[count]) && count < 9; ++count)
        number = number * 10 + (digits[count] - L'0');
    if (count == 0 || ::lstrcmpiW(digits + count, L".log") != 0)
        return false;
    log.number = number;
    return true;
}

bool IsOlder(const LogName& a, const LogName& b) {
    int dates = ::lstrcmpW(a.date, b.date);
    return dates < 0 || (dates == 0 && a.number < b.number);
}

// The product's logs in folder, oldest first; count gets their number.
LogName* FindLogs(const wchar_t* folder, const wchar_t* prefix, int& count) {
    count = 0;
    int capacity = 16;
    LogName* logs = new LogName[capacity];
    WideText pattern;
    pattern.Append(folder);
    pattern.Append(prefix);
    pattern.Append(L"*.log");
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(pattern.Get(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return logs;
    int prefixLength = ::lstrlenW(prefix);
    do {
        if (::lstrlenW(found.cFileName) <= prefixLength ||
            ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, found.cFileName, prefixLength, prefix, prefixLength) !=
                CSTR_EQUAL)
            continue;
        LogName log;
        if (!ParseRest(found.cFileName + prefixLength, log))
            continue;
        ::lstrcpynW(log.name, found.cFileName, MAX_PATH);
        log.plainFile = !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        if (count == capacity) {
            LogName* larger = new LogName[capacity * 2];
            ::CopyMemory(larger, logs, capacity * sizeof(LogName));
            delete[] logs;
            logs = larger;
            capacity *= 2;
        }
        int at = count++;
        for (; at > 0 && IsOlder(log, logs[at - 1]); --at)
            logs[at] = logs[at - 1];
        logs[at] = log;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return logs;
}

// The product's name as part of a file name: characters no file name may hold become "_", and
// a long title is cut so that the name stays well within MAX_PATH.
void AppendProductName(WideText& text, const char* product) {
    WideText wide(product);
    const int kMaxLength = 64;
    wchar_t name[kMaxLength + 1];
    int length = 0;
    for (const wchar_t* c = wide.Get(); *c && length < kMaxLength; ++c)
        name[length++] = (*c < 0x20 || ::wcschr(L"<>:\"/\\|?*", *c)) ? L'_' : *c;
    name[length] = L'\0';
    text.Append(length ? name : L"_");
}

HANDLE CreateNewLog(const wchar_t* path) {
    // CREATE_NEW fails on any name already there, a link included; with the reparse flag the
    // system does not resolve a link at the last name either.
    return ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
}

}  // namespace

void RunLogLine(const char* text) {
    WideText line(text);
    EmitLine(line.Get());
}

void RunLogWide(const char* label, const wchar_t* text) {
    WideText line(label);
    line.Append(text ? text : L"");
    EmitLine(line.Get());
}

void RunLogPath(const char* label, const char* path) {
    WideText line(label);
    AppendFullPath(line, path);
    EmitLine(line.Get());
}

void RunLogFailure(const char* what, const char* path, DWORD error) {
    WideText line(what);
    line.Append(L": ");
    AppendFullPath(line, path);
    wchar_t number[48];
    ::wsprintfW(number, L": error %lu: ", error);
    line.Append(number);
    wchar_t* message = nullptr;
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    NULL, error, 0, reinterpret_cast<wchar_t*>(&message), 0, NULL);
    while (length > 0 && (message[length - 1] == L'\r' || message[length - 1] == L'\n' || message[length - 1] == L' '))
        --length;
    if (length > 0)
        line.AppendCount(message, static_cast<int>(length));
    else
        line.Append(L"(no text from the system)");
    if (message)
        ::LocalFree(message);
    EmitLine(line.Get());
}

void OpenRunLog(const char* product) {
    if (g_opened)
        return;
    g_opened = true;
    wchar_t folder[MAX_PATH + 1];
    DWORD folderLength = ::GetTempPathW(MAX_PATH + 1, folder);
    WideText prefix;
    prefix.Append(L"Setup ");
    AppendProductName(prefix, product);
    prefix.Append(L" ");
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t date[16];
    ::wsprintfW(date, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    if (folderLength > 0 && folderLength <= MAX_PATH) {
        int count = 0;
        LogName* logs = FindLogs(folder, prefix.Get(), count);
        unsigned next = 1;
        for (int i = 0; i < count; ++i) {
            if (::lstrcmpW(logs[i].date, date) == 0 && logs[i].number >= next)
                next = logs[i].number + 1;
        }
        // A name taken in the meantime, or planted, is passed over for the next number.
        for (int tries = 0; tries < 100 && g_file == INVALID_HANDLE_VALUE; ++tries, ++next) {
            WideText path;
            path.Append(folder);
            path.Append(prefix.Get());
            wchar_t tail[32];
            ::wsprintfW(tail, L"%s #%u.log", date, next);
            path.Append(tail);
            if (path.Length() >= MAX_PATH)
                break;
            g_file = CreateNewLog(path.Get());
            if (g_file != INVALID_HANDLE_VALUE) {
                ::lstrcpynW(g_path, path.Get(), MAX_PATH);
                break;
            }
            DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
                break;
        }
        if (g_file != INVALID_HANDLE_VALUE) {
            // The newest kRunLogsKept, this one included, stay.
            int kept = 1;
            for (int i = count - 1; i >= 0; --i) {
                if (!logs[i].plainFile || kept++ < kRunLogsKept)
                    continue;
                WideText old;
                old.Append(folder);
                old.Append(logs[i].name);
                ::DeleteFileW(old.Get());
            }
        }
        delete[] logs;
    }
    if (g_file != INVALID_HANDLE_VALUE) {
        static const char kByteOrderMark[] = "\xEF\xBB\xBF";
        Emit(kByteOrderMark, 3);
        Emit(g_pending, g_pending.GetLength());
    }
    g_pending.Empty();
}

const wchar_t* RunLogFilePath(const char* fallbackProduct) {
    OpenRunLog(fallbackProduct);
    return g_path;
}

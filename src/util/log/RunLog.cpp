#include "RunLog.h"
#include "../../framework/AfxString.h"
#include "LogCleanUp.h"
#include "LogListing.h"
#include "WideText.h"

namespace {

HANDLE g_file = INVALID_HANDLE_VALUE;
bool g_opened = false;         // an open was tried: lines go to the file, or nowhere
CString g_pending;             // UTF-8 lines written before the open
wchar_t g_path[MAX_PATH] = L"";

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

HANDLE CreateNewLog(const wchar_t* path) {
    // CREATE_NEW fails on any name already there, a link included; with the reparse flag the
    // system does not resolve a link at the last name either.
    return ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
}

// Creates the log under the next number of date, in folder with prefix; false when no name could
// be had.
bool CreateLog(const wchar_t* folder, const wchar_t* prefix, const wchar_t* date) {
    WideText pattern;
    pattern.Append(date);
    pattern.Append(L" #*.log");
    unsigned next = LogListing(folder, prefix, pattern.Get()).NextNumber(date);
    // A name taken in the meantime, or planted, is passed over for the next number.
    for (int tries = 0; tries < 100; ++tries, ++next) {
        WideText path;
        path.Append(folder);
        path.Append(prefix);
        wchar_t tail[32];
        ::wsprintfW(tail, L"%s #%u.log", date, next);
        path.Append(tail);
        if (path.Length() >= MAX_PATH)
            return false;
        g_file = CreateNewLog(path.Get());
        if (g_file != INVALID_HANDLE_VALUE) {
            ::lstrcpynW(g_path, path.Get(), MAX_PATH);
            return true;
        }
        DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
            return false;
    }
    return false;
}

}  // namespace

void RunLogProgramStart(const char* version) {
    WideText line(kLogFirstWords);
    line.AppendAnsi(version);
    EmitLine(line.Get());
}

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
    AppendLogPrefix(prefix, product);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t date[16];
    ::wsprintfW(date, L"%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    if (folderLength > 0 && folderLength <= MAX_PATH) {
        // Listed before this run's log is there: it is one of the logs kept.
        LogListing logs(folder, prefix.Get(), L"*.log");
        if (CreateLog(folder, prefix.Get(), date))
            RemoveOldLogs(folder, logs, kRunLogsKept - 1);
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

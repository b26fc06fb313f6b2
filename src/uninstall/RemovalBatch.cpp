#include "RemovalBatch.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"

// A path as the batch must spell it.
static CString BatchPath(const char* path) {
    CString text;
    for (const char* p = path; *p;) {
        const char* next = NextChar(p);
        if (*p == '%')
            text += '%';
        text += CString(p, static_cast<int>(next - p));
        p = next;
    }
    return text;
}

CString RemovalBatchText(const char* modulePath, const char* asidePath, const char* batchPath) {
    CString module = BatchPath(modulePath);
    CString aside = BatchPath(asidePath);
    CString folder = BatchPath(CString(modulePath).Left(FindLastChar(modulePath, '\\')));
    // Only the aside name is ever deleted: once the program has been renamed, a setup program
    // placed at its old path by a new install is no longer the batch's business.
    return ":Rename\r\n"
           "if not exist \"" + aside + "\" ren \"" + module + "\" \"" + BatchPath(PathFileName(asidePath)) + "\"\r\n"
           "if not exist \"" + aside + "\" goto Rename\r\n"
           ":Repeat\r\n"
           "del \"" + aside + "\"\r\n"
           "if exist \"" + aside + "\" goto Repeat\r\n"
           "rmdir \"" + folder + "\"\r\n"
           "del \"" + BatchPath(batchPath) + "\"\r\n";
}

bool WriteRemovalBatch(const char* modulePath, const char* asidePath, const char* batchPath) {
    ScopedHandle file(::CreateFileA(batchPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL));
    if (!file.IsValid())
        return false;
    CString text = RemovalBatchText(modulePath, asidePath, batchPath);
    DWORD written = 0;
    ::WriteFile(file, static_cast<const char*>(text), text.GetLength(), &written, NULL);
    return true;
}

bool RunRemovalBatch(const char* batchPath) {
    STARTUPINFOA startup;
    ::ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process;
    CString commandLine(batchPath);
    char* buffer = commandLine.GetBuffer(commandLine.GetLength());
    BOOL started = ::CreateProcessA(NULL, buffer, NULL, NULL, FALSE, CREATE_SUSPENDED | IDLE_PRIORITY_CLASS, NULL,
                                    "\\", &startup, &process);
    commandLine.ReleaseBuffer();
    if (!started)
        return false;
    ScopedHandle childProcess(process.hProcess), childThread(process.hThread);
    ::SetThreadPriority(childThread, THREAD_PRIORITY_IDLE);
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    ::ResumeThread(childThread);
    return true;
}

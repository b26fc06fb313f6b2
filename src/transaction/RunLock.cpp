#include "RunLock.h"

const char kRunLockName[] = "Global\\SetupRunLock-{937618E1-5684-4F85-A653-C9E5C94B306E}";
// Beside it, a few bytes of shared memory in which the holder names itself.
static const wchar_t kHolderName[] = L"Global\\SetupRunLockHolder-{937618E1-5684-4F85-A653-C9E5C94B306E}";
const int kHolderChars = 512;

RunLock::~RunLock() {
    Release();
    if (m_mutex)
        ::CloseHandle(m_mutex);
}

bool RunLock::Take() {
    if (m_held)
        return true;
    if (!m_mutex) {
        m_mutex = ::CreateMutexA(NULL, FALSE, kRunLockName);
        // Made by a run of another account (SYSTEM, a deployment agent): its default rights
        // still let administrators wait on it.
        if (!m_mutex && ::GetLastError() == ERROR_ACCESS_DENIED)
            m_mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, kRunLockName);
        // An object of that name that this run may not even wait on is as good as held.
        if (!m_mutex)
            return false;
    }
    DWORD wait = ::WaitForSingleObject(m_mutex, 0);
    m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    if (m_held)
        PublishHolder();
    return m_held;
}

void RunLock::Release() {
    if (m_holder)
        ::CloseHandle(m_holder);
    m_holder = NULL;
    if (m_held)
        ::ReleaseMutex(m_mutex);
    m_held = false;
}

// Only for the log of a refused run: whoever could make the memory first could write in it, so
// nothing is decided on what it says.
void RunLock::PublishHolder() {
    m_holder = ::CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, kHolderChars * sizeof(wchar_t),
                                    kHolderName);
    if (!m_holder)
        return;
    wchar_t* view = static_cast<wchar_t*>(::MapViewOfFile(m_holder, FILE_MAP_WRITE, 0, 0, 0));
    if (!view)
        return;
    wchar_t program[MAX_PATH];
    DWORD length = ::GetModuleFileNameW(NULL, program, MAX_PATH);
    program[length < MAX_PATH ? length : 0] = L'\0';
    ::wsprintfW(view, L"process %lu, %.400s", ::GetCurrentProcessId(), program);
    ::UnmapViewOfFile(view);
}

bool RunLock::DescribeHolder(wchar_t* text, int size) {
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, kHolderName);
    if (!mapping)
        return false;
    const wchar_t* view = static_cast<const wchar_t*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    bool said = view && view[0];
    if (said)
        ::lstrcpynW(text, view, size < kHolderChars ? size : kHolderChars);
    if (view)
        ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    return said;
}

#include "RunLock.h"

const char kRunLockName[] = "Global\\SetupRunLock-{937618E1-5684-4F85-A653-C9E5C94B306E}";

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
    return m_held;
}

void RunLock::Release() {
    if (m_held)
        ::ReleaseMutex(m_mutex);
    m_held = false;
}

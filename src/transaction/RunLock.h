#pragma once
// One run of the program at a time on the machine. Every package made with this program takes
// the same named mutex before it changes anything and holds it until its process ends, so
// that no two runs change install folders, uninstall entries or the system's list of renames
// at once. A run that was killed leaves the mutex abandoned: the next start takes it over, and
// its recovery settles what the killed run left.
#include <windows.h>

// In the machine's namespace (Global\), so that runs in other sessions see it too.
extern const char kRunLockName[];

class RunLock {
public:
    RunLock() : m_mutex(NULL), m_held(false) {}
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Takes the lock without waiting; false while another run holds it.
    bool Take();
    // Gives it up early, for a copy of the program that this run starts and waits for.
    void Release();

private:
    HANDLE m_mutex;
    bool m_held;
};

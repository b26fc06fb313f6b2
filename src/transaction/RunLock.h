#pragma once
// One run of the program at a time on the machine. Every package made with this program takes
// the same named mutex before it changes anything and holds it while it changes the machine, so
// that no two runs change install folders, uninstall entries or the system's list of renames
// at once. It is given up while a box or the dialog waits for a person: a question nobody
// answers (on no one's desktop) must not keep every other setup on the machine waiting. A run that was killed leaves the mutex abandoned: the next start takes it over, and
// its recovery settles what the killed run left.
#include <windows.h>

// In the machine's namespace (Global\), so that runs in other sessions see it too.
extern const char kRunLockName[];

class RunLock {
public:
    RunLock() : m_mutex(NULL), m_holder(NULL), m_held(false) {}
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Takes the lock without waiting; false while another run holds it.
    bool Take();
    // Gives it up, while a person is asked something or for a copy of the program that this
    // run starts and waits for.
    void Release();
    bool IsHeld() const { return m_held; }

    // What the run that holds the lock said of itself (its process id and program), for the
    // log of a run it turned away; false when it said nothing.
    static bool DescribeHolder(wchar_t* text, int size);

private:
    void PublishHolder();
    HANDLE m_mutex;
    HANDLE m_holder;  // the holder's description beside the lock
    bool m_held;
};

#pragma once
// Holders that release a Windows handle or object on every path out of a scope.
// (Registry keys have their own holder, ScopedRegKey in Registry.h.)
#include <windows.h>
#include <objbase.h>

// A COM interface pointer, released once.
template <class T>
class ScopedComPtr {
public:
    ScopedComPtr() : m_p(nullptr) {}
    ~ScopedComPtr() {
        if (m_p)
            m_p->Release();
    }
    ScopedComPtr(const ScopedComPtr&) = delete;
    ScopedComPtr& operator=(const ScopedComPtr&) = delete;
    // For the out parameter of CoCreateInstance or QueryInterface.
    void** Receive() { return reinterpret_cast<void**>(&m_p); }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }

private:
    T* m_p;
};

// A kernel handle (a file, a process, a thread); INVALID_HANDLE_VALUE and NULL hold nothing.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle = NULL) : m_h(handle) {}
    ~ScopedHandle() {
        if (IsValid())
            ::CloseHandle(m_h);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    bool IsValid() const { return m_h != NULL && m_h != INVALID_HANDLE_VALUE; }
    operator HANDLE() const { return m_h; }

private:
    HANDLE m_h;
};

// A search of FindFirstFile, ended with FindClose.
class ScopedFindHandle {
public:
    explicit ScopedFindHandle(HANDLE find) : m_h(find) {}
    ~ScopedFindHandle() {
        if (IsValid())
            ::FindClose(m_h);
    }
    ScopedFindHandle(const ScopedFindHandle&) = delete;
    ScopedFindHandle& operator=(const ScopedFindHandle&) = delete;
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    operator HANDLE() const { return m_h; }

private:
    HANDLE m_h;
};

// Memory the shell hands out with the task allocator (an item ID list, say).
template <class T>
class ScopedCoTaskMem {
public:
    ScopedCoTaskMem() : m_p(nullptr) {}
    ~ScopedCoTaskMem() { ::CoTaskMemFree(m_p); }
    ScopedCoTaskMem(const ScopedCoTaskMem&) = delete;
    ScopedCoTaskMem& operator=(const ScopedCoTaskMem&) = delete;
    T** Receive() { return &m_p; }
    operator T*() const { return m_p; }

private:
    T* m_p;
};

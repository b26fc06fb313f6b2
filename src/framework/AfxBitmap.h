#pragma once
// CBitmap: owns a bitmap handle and deletes it with the object.
#include <windows.h>

class CBitmap {
public:
    CBitmap() : m_hBitmap(NULL) {}
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads a bitmap resource of the application.
    BOOL LoadBitmap(UINT id);
    void DeleteObject();
    HBITMAP GetSafeHandle() const { return m_hBitmap; }

private:
    HBITMAP m_hBitmap;
};

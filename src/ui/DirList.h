#pragma once
// The directory list of the folder chooser (list box 166, owner-drawn): the current directory
// as a short tree. The chooser reads the lines back to navigate.
#include "../framework/AfxBitmap.h"
#include "../framework/AfxListBox.h"

class CDirList : public CListBox {
public:
    CDirList();

    // Rebuilds the lines from the process's current directory and selects its line.
    void Fill();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int m_nCurLevel;  // index of the current directory's line
    CBitmap m_bitmap;
};

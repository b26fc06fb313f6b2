#pragma once
// The drive list of the folder chooser (combo box 207, owner-drawn drop-down list): drives A to Z
// with a picture of their type. Every item text begins with the letter and a colon.
#include "../framework/AfxBitmap.h"
#include "../framework/AfxComboBox.h"
#include "DriveLabel.h"

class CDrvList : public CComboBox {
public:
    CDrvList();

    // Lists the drives that exist and selects the current one.
    void Fill();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CBitmap m_bitmap;
};

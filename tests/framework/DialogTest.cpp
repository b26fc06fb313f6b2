// The dialog layer's reflection of owner drawing to the control objects that DDX attached.
#include <gtest/gtest.h>
#include <vector>
#include "framework/AfxDialog.h"

namespace {

const int kControls = 12;

class RecordingControl : public CWnd {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(static_cast<int>(item->CtlID)); }
    std::vector<int> drawn;
};

// Attaches every control, asks each to be drawn, and ends.
class ManyControlsDialog : public CDialog {
public:
    ManyControlsDialog() : CDialog(900) {}
    RecordingControl controls[kControls];

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        for (int i = 0; i < kControls; ++i)
            DDX_Control(pDX, 1001 + i, controls[i]);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (int i = 0; i < kControls; ++i) {
            DRAWITEMSTRUCT item = {};
            item.CtlType = ODT_BUTTON;
            item.CtlID = 1001 + i;
            item.hwndItem = controls[i].m_hWnd;
            item.hDC = ::GetDC(m_hWnd);
            SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            ::ReleaseDC(m_hWnd, item.hDC);
        }
        EndDialog(IDOK);
        return TRUE;
    }
};

TEST(DialogReflection, EveryAttachedControlDrawsItself) {
    ManyControlsDialog dialog;
    ASSERT_EQ(IDOK, dialog.DoModal());
    for (int i = 0; i < kControls; ++i) {
        // Only its own request, and only once.
        EXPECT_EQ(std::vector<int>{1001 + i}, dialog.controls[i].drawn) << i;
    }
}

}  // namespace

#include <gtest/gtest.h>
#include "framework/AfxProgressCtrl.h"

// The install's range is the number of [Files] entries plus two; it must not wrap at 16 bits.
TEST(ProgressCtrl, RangeBeyondSixteenBits) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HWND window = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 100, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, window);
    CProgressCtrl progress;
    progress.Attach(window);
    const int entries = 70000;
    progress.SetRange32(0, entries + 2);
    progress.SetPos(entries + 2);
    EXPECT_EQ(entries + 2, static_cast<int>(SendMessageA(window, PBM_GETRANGE, FALSE, 0)));
    EXPECT_EQ(entries + 2, static_cast<int>(SendMessageA(window, PBM_GETPOS, 0, 0)));
    DestroyWindow(window);
}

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

namespace {

int g_setPosCalls = 0;
WNDPROC g_progressProc = nullptr;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PBM_SETPOS)
        ++g_setPosCalls;
    return CallWindowProcA(g_progressProc, window, message, wParam, lParam);
}

}  // namespace

// Stepping through every position draws exactly what setting each would, with at most one
// position set per pixel of the bar, and ends at the range's end.
TEST(ProgressCtrl, StepsOnlyWhenTheDrawingChanges) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    struct Case { int width, upper; } cases[] = {{100, 70002}, {293, 20002}, {300, 2}, {200, 150}, {1, 5}};
    for (const auto& c : cases) {
        HWND window = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, c.width, 10, NULL, NULL, NULL, NULL);
        ASSERT_NE(nullptr, window);
        RECT client;
        GetClientRect(window, &client);
        int width = client.right - client.left;
        g_progressProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
        CProgressCtrl progress;
        progress.Attach(window);
        progress.SetRange32(0, c.upper);
        g_setPosCalls = 0;
        for (int position = 1; position <= c.upper; ++position) {
            progress.StepTo(position);
            int shown = static_cast<int>(SendMessageA(window, PBM_GETPOS, 0, 0));
            ASSERT_EQ(MulDiv(position, width, c.upper), MulDiv(shown, width, c.upper)) << c.upper << " at " << position;
        }
        EXPECT_EQ(c.upper, static_cast<int>(SendMessageA(window, PBM_GETPOS, 0, 0))) << c.upper;
        EXPECT_LE(g_setPosCalls, width + 2) << c.upper;
        DestroyWindow(window);
    }
}

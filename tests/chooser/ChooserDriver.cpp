#include "chooser/ChooserDriver.h"
#include "support/TestSupport.h"

namespace chooser {

std::string SetupCaption() { return "Setup"; }

std::string ChooserCaption() {
    return testing_support::IsJapaneseCodePage() ? testing_support::Ansi("ディレクトリの変更") : "Change Directory";
}

namespace {

// Item texts of another process's list: Wine passes them across as Unicode only.
std::vector<std::string> ItemTexts(HWND control, UINT countMessage, UINT lengthMessage, UINT textMessage) {
    std::vector<std::string> texts;
    int count = static_cast<int>(SendMessageW(control, countMessage, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t wide[1024] = L"";
        if (SendMessageW(control, lengthMessage, i, 0) < 1024)
            SendMessageW(control, textMessage, i, reinterpret_cast<LPARAM>(wide));
        char text[2048] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), NULL, NULL);
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

std::vector<std::string> ListLines(HWND dialog) {
    return ItemTexts(GetDlgItem(dialog, kDirList), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

int ListSelection(HWND dialog) {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, kDirList), LB_GETCURSEL, 0, 0));
}

std::vector<std::string> DriveItems(HWND dialog) {
    return ItemTexts(GetDlgItem(dialog, kDriveList), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

int DriveSelection(HWND dialog) {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, kDriveList), CB_GETCURSEL, 0, 0));
}

HWND FocusOf(HWND dialog) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

void DoubleClickLine(HWND dialog, int index) {
    HWND list = GetDlgItem(dialog, kDirList);
    SendMessageA(list, LB_SETCURSEL, index, 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDirList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
}

int FindLine(HWND dialog, const std::string& text) {
    std::vector<std::string> lines = ListLines(dialog);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return static_cast<int>(i);
    return -1;
}

void PressEnter(HWND dialog) {
    HWND focus = FocusOf(dialog);
    PostMessageA(focus ? focus : dialog, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(focus ? focus : dialog, WM_KEYUP, VK_RETURN, 0xC0000001);
}

void FocusControl(HWND dialog, int id) {
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
    robot::WaitFor([&] { return FocusOf(dialog) == GetDlgItem(dialog, id); });
}

void ChooseDrive(HWND dialog, int index) {
    HWND combo = GetDlgItem(dialog, kDriveList);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDriveList, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

bool WaitForDirText(HWND dialog, const std::string& text) {
    return robot::WaitFor([&] { return robot::ControlText(dialog, kDirEdit) == text; });
}

std::vector<COLORREF> GrabClient(HWND window, const RECT& rect) {
    POINT origin = {rect.left, rect.top};
    ClientToScreen(window, &origin);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return pixels;
}

}  // namespace chooser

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

namespace {

Image Read(HDC dc, int left, int top, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(GetPixel(dc, left + x, top + y));
    return image;
}

}  // namespace

Image GrabScreen(HWND window, const RECT& rect) {
    POINT origin = {rect.left, rect.top};
    if (window)
        ClientToScreen(window, &origin);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    Image image = Read(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return image;
}

Image LoadStrip(const char* name) {
    std::string path = testing_support::DosPath(testing_support::Env("TEST_SOURCE_DIR") + "/../src/res/" + name);
    HBITMAP strip = static_cast<HBITMAP>(LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info = {};
    GetObjectA(strip, sizeof(info), &info);
    HDC memory = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(memory, strip);
    Image image = Read(memory, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(strip);
    return image;
}

int FindPicture(const Image& shown, int top, const Image& strip, int* left) {
    for (int x = 0; x + 16 <= shown.width && x <= 48; ++x) {
        for (int cell = 0; cell + 16 <= strip.width; cell += 16) {
            bool match = true;
            for (int py = 0; py < 16 && match; ++py)
                for (int px = 0; px < 16 && match; ++px)
                    if (strip.At(cell + px, 16 + py) == RGB(0, 0, 0) && top + py < shown.height)
                        match = shown.At(x + px, top + py) == strip.At(cell + px, py);
            if (match) {
                *left = x;
                return cell;
            }
        }
    }
    return -1;
}

bool RowsShow(const Image& shown, int top, int height, COLORREF colour) {
    for (int y = top; y < top + height && y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.At(x, y) == colour)
                return true;
    return false;
}

}  // namespace chooser

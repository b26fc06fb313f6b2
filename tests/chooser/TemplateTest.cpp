// Dialog template 144 in setup.exe, both languages: the classic template's bytes and the
// controls' places once the dialog is made.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Compares dialog template 144 of setup.exe with a table of expected values, first as stored and
// then as a live dialog. Parse walks the raw resource word by word into a Template, which is
// checked field by field against kLanguages and ExpectedItems. The same table then gives the
// expected place of each control in a dialog made from that template, with room for list heights
// cut to whole lines. The last test lets the system choose the language.
std::wstring Wide(const char* utf8) {
    wchar_t text[512];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, 512);
    return text;
}

// One control, with its place and size in dialog units. ExpectedItems fills it by position, so the
// order of the fields matters.
struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    std::wstring className;
    std::wstring text;
};

struct Template {
    // When this is true, Parse has stopped at once and the other fields keep their defaults.
    bool extended = false;
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption, font;
    WORD pointSize = 0;
    std::vector<Item> items;
};

// A string or ordinal field of a template; ordinals of the predefined classes become names.
std::wstring ReadField(const WORD*& p) {
    if (*p == 0xFFFF) {
        WORD atom = p[1];
        p += 2;
        switch (atom) {
        case 0x80: return L"Button";
        case 0x81: return L"Edit";
        case 0x82: return L"Static";
        case 0x83: return L"ListBox";
        case 0x85: return L"ComboBox";
        default: return L"#" + std::to_wstring(atom);
        }
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(p));
    // Moves past the text and its terminator, so "OK" takes three words and an empty string one.
    p += text.size() + 1;
    return text;
}

const WORD* AlignDword(const WORD* p) {
    // Rounds the address up to a multiple of 4: one ending in 6 moves to 8, and one ending in 8
    // stays.
    return reinterpret_cast<const WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~static_cast<ULONG_PTR>(3));
}

Template Parse(const void* data) {
    Template t;
    const WORD* words = static_cast<const WORD*>(data);
    // An extended template starts with version 1 and the signature FFFF and has another layout,
    // which the code below cannot read.
    t.extended = words[0] == 1 && words[1] == 0xFFFF;
    if (t.extended)
        return t;
    const DLGTEMPLATE* header = static_cast<const DLGTEMPLATE*>(data);
    t.style = header->style;
    t.exStyle = header->dwExtendedStyle;
    t.x = header->x, t.y = header->y, t.cx = header->cx, t.cy = header->cy;
    const WORD* p = reinterpret_cast<const WORD*>(header + 1);
    // Menu and class are not compared, but they must be read to move p on to the caption.
    ReadField(p);  // menu
    ReadField(p);  // class
    t.caption = ReadField(p);
    // Point size and font name are stored only with this style; reading them without it would
    // consume part of the first control.
    if (t.style & DS_SETFONT) {
        t.pointSize = *p++;
        t.font = ReadField(p);
    }
    for (int i = 0; i < header->cdit; ++i) {
        // Each control starts on a DWORD boundary, while the strings before it can end on any
        // word.
        p = AlignDword(p);
        const DLGITEMTEMPLATE* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
        Item it = {item->style, item->x, item->y, item->cx, item->cy, item->id, L"", L""};
        p = reinterpret_cast<const WORD*>(item + 1);
        it.className = ReadField(p);
        it.text = ReadField(p);
        // Even a control without creation data has a zero word here; p must pass it before the
        // next alignment.
        p += 1 + *p / sizeof(WORD);  // creation data
        t.items.push_back(it);
    }
    return t;
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As a data file, the program is mapped for its resources and none of its code runs.
        module = LoadLibraryExA(SetupExe().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module);
    }
    void TearDown() override { FreeLibrary(module); }
    const void* Load(WORD language) {
        // Type 5 is RT_DIALOG.
        HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(144), language);
        // The pointer leads into the mapped module, so it is valid only until TearDown frees it.
        return found ? LockResource(LoadResource(module, found)) : nullptr;
    }
    HMODULE module = NULL;
};

// Styles are compared as whole values, so a missing bit and an extra one both fail the test.
const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DWORD kList = kChild | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD kCombo = kChild | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
const DWORD kEdit = kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// What differs between the two languages. The texts are UTF-8 and go through Wide before they are
// compared; listHeight is in dialog units.
struct Language {
    WORD id;
    const char* caption;
    const char* font;
    WORD points;
    short listHeight;
    const char* cancel;
} kLanguages[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "Change Directory", "MS Sans Serif", 8, 52, "Cancel"},
    {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), "ディレクトリの変更", "ＭＳ Ｐゴシック", 9, 51, "キャンセル"},
};

// The order is part of what is tested: controls are compared by index, and their order in a
// template is also the Tab order.
std::vector<Item> ExpectedItems(const Language& language) {
    return {
        {kList, 5, 5, 165, language.listHeight, 166, L"ListBox", L""},
        {kCombo, 5, 60, 117, 45, 207, L"ComboBox", L""},
        {kEdit, 5, 92, 164, 12, 206, L"Edit", L""},
        {kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 59, 40, 13, IDOK, L"Button", L"OK"},
        {kChild | BS_PUSHBUTTON | WS_TABSTOP, 129, 74, 40, 13, IDCANCEL, L"Button", Wide(language.cancel)},
    };
}

TEST_F(TemplateTest, ClassicTemplateInBothLanguages) {
    for (const Language& language : kLanguages) {
        const void* data = Load(language.id);
        ASSERT_NE(nullptr, data) << language.caption;
        Template t = Parse(data);
        ASSERT_FALSE(t.extended) << language.caption;
        EXPECT_EQ(static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU), t.style);
        EXPECT_EQ(0u, t.exStyle);
        EXPECT_EQ(175, t.cx);
        EXPECT_EQ(114, t.cy);
        EXPECT_EQ(Wide(language.caption), t.caption);
        EXPECT_EQ(Wide(language.font), t.font);
        EXPECT_EQ(language.points, t.pointSize);
        std::vector<Item> expected = ExpectedItems(language);
        // Must stop the test on a mismatch, as the loop uses the same index for both vectors.
        ASSERT_EQ(expected.size(), t.items.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Item& e = expected[i];
            const Item& a = t.items[i];
            EXPECT_EQ(e.id, a.id) << i;
            // Window class names ignore case, so a template may spell them in any capitals.
            EXPECT_EQ(0, _wcsicmp(e.className.c_str(), a.className.c_str())) << e.id;
            EXPECT_EQ(e.text, a.text) << e.id;
            EXPECT_EQ(e.style, a.style) << e.id;
            EXPECT_EQ((std::vector<short>{e.x, e.y, e.cx, e.cy}), (std::vector<short>{a.x, a.y, a.cx, a.cy})) << e.id;
        }
    }
}

// Returning FALSE leaves each message to the dialog manager's default handling.
INT_PTR CALLBACK Passive(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(TemplateTest, ControlsSitWhereTheTemplateUnitsSay) {
    for (const Language& language : kLanguages) {
        const DLGTEMPLATE* data = static_cast<const DLGTEMPLATE*>(Load(language.id));
        ASSERT_NE(nullptr, data);
        // Passing the template from memory fixes the language; loading it by number would leave
        // that choice to the system.
        HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(NULL), data, NULL, Passive, 0);
        ASSERT_NE(nullptr, dialog);
        RECT size = {0, 0, 175, 114};
        // Dialog units depend on the dialog's font, so the same numbers give other pixels per
        // language. With base units of 8 by 16, 175 by 114 units become 350 by 228 pixels.
        MapDialogRect(dialog, &size);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(size.right, client.right) << language.caption;
        EXPECT_EQ(size.bottom, client.bottom) << language.caption;
        for (const Item& item : ExpectedItems(language)) {
            // Like the dialog manager, map position and size each on its own.
            RECT expected = {item.x, item.y, item.cx, item.cy};
            // The right and bottom fields hold width and height here, not edges, and still do
            // after the mapping.
            MapDialogRect(dialog, &expected);
            HWND control = GetDlgItem(dialog, item.id);
            RECT window;
            GetWindowRect(control, &window);
            // A RECT is passed as its two corner points, hence the count of 2.
            MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&window), 2);
            EXPECT_EQ((std::vector<LONG>{expected.left, expected.top, expected.right}),
                      (std::vector<LONG>{window.left, window.top, window.right - window.left}))
                << language.caption << " " << item.id;
            int height = window.bottom - window.top;
            int step = 1;
            if (item.id == 166) {
                // Whole lines only: the list box drops what is left of a line.
                step = static_cast<int>(SendMessageA(control, LB_GETITEMHEIGHT, 0, 0));
            } else if (item.id == 207) {
                // The combo box's own window is its closed part; the height includes the list.
                RECT dropped;
                // The rectangle comes in screen coordinates and must be mapped like the window's
                // before the two can be subtracted.
                SendMessageA(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
                MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&dropped), 2);
                height = dropped.bottom - window.top;
                // The list is cut to whole lines inside its frame.
                step = static_cast<int>(SendMessageA(control, CB_GETITEMHEIGHT, 0, 0)) + 2 * GetSystemMetrics(SM_CYBORDER) + 2;
            }
            EXPECT_LE(height, expected.bottom) << language.caption << " " << item.id;
            // The control may be up to step pixels lower than the template asks, but never higher.
            // With 85 pixels expected and lines of 16, a list box of 69 to 85 passes.
            EXPECT_GE(height, expected.bottom - step) << language.caption << " " << item.id;
        }
        DestroyWindow(dialog);
    }
}

TEST_F(TemplateTest, TheUsersLanguageIsPicked) {
    // The data file handle is enough here, since only the template is read from the module.
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(144), NULL, Passive, 0);
    ASSERT_NE(nullptr, dialog);
    char caption[256] = "";
    GetWindowTextA(dialog, caption, sizeof(caption));
    // GetWindowTextA returns text in the ANSI code page, so the Japanese caption is converted to
    // it before comparing.
    EXPECT_EQ(IsJapaneseCodePage() ? Ansi("ディレクトリの変更") : std::string("Change Directory"), caption);
    DestroyWindow(dialog);
}

}  // namespace

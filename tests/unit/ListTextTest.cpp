// The texts the list controls give back: exactly the text of the line, with double-byte
// names too, whether the control keeps its lines as ANSI or as Unicode text.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "framework/AfxComboBox.h"
#include "framework/AfxListBox.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

std::wstring Wide(const std::string& ansi) {
    wchar_t buffer[MAX_PATH] = L"";
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, buffer, MAX_PATH);
    return buffer;
}

HWND MakeControl(bool unicode, const char* className, DWORD style) {
    return unicode ? CreateWindowExW(0, Wide(className).c_str(), L"", WS_POPUP | style, 0, 0, 200, 200, NULL, NULL,
                                     NULL, NULL)
                   : CreateWindowExA(0, className, "", WS_POPUP | style, 0, 0, 200, 200, NULL, NULL, NULL, NULL);
}

void AddLine(HWND control, bool unicode, UINT message, const std::string& text) {
    if (unicode)
        SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    else
        SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TEST(ListText, DoubleByteFolderNamesComeBackWhole) {
    const std::vector<std::string> names = {Ansi("表示"), Ansi("日本語のフォルダ"), "Program Files",
                                            Ansi("ソフト 開発"), Ansi("ｶﾅ")};
    for (bool unicode : {false, true}) {
        HWND listWindow = MakeControl(unicode, "LISTBOX", LBS_HASSTRINGS);
        HWND comboWindow = MakeControl(unicode, "COMBOBOX", CBS_DROPDOWNLIST | CBS_HASSTRINGS);
        ASSERT_NE(nullptr, listWindow);
        ASSERT_NE(nullptr, comboWindow);
        CListBox list;
        CComboBox combo;
        list.Attach(listWindow);
        combo.Attach(comboWindow);
        for (const auto& name : names) {
            AddLine(listWindow, unicode, LB_ADDSTRING, name);
            AddLine(comboWindow, unicode, CB_ADDSTRING, name);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            CString text;
            list.GetText(static_cast<int>(i), text);
            EXPECT_EQ(static_cast<int>(strlen(text)), text.GetLength()) << "list, unicode " << unicode << ", " << i;
            EXPECT_EQ(names[i], std::string(text)) << "list, unicode " << unicode;
            combo.GetLBText(static_cast<int>(i), text);
            EXPECT_EQ(static_cast<int>(strlen(text)), text.GetLength()) << "combo, unicode " << unicode << ", " << i;
            EXPECT_EQ(names[i], std::string(text)) << "combo, unicode " << unicode;
        }
        CString missing;
        list.GetText(99, missing);
        EXPECT_TRUE(missing.IsEmpty());
        combo.GetLBText(99, missing);
        EXPECT_TRUE(missing.IsEmpty());
        DestroyWindow(listWindow);
        DestroyWindow(comboWindow);
    }
}

}  // namespace

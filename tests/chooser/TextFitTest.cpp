// Every text of the setup dialog and of the Change Directory dialog fits its control, measured
// with the font the dialog uses, as the running program shows them (both languages).
//
// Wine keeps GDI handles per process: the font the program's dialog answers to WM_GETFONT
// cannot be selected here. So the system makes the same font a second time, from the same
// template of the program's resources (a hidden copy of the dialog in this process), and the
// copy's client area, in dialog units of that font, must come out as the program's.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "chooser/ChooserDriver.h"
#include "robot/Robot.h"
#include "support/TestSupport.h"

using namespace testing_support;
using namespace chooser;

namespace {

const char kSettings[] = "[Settings]\nAppTitle=TextFitApp\nVender=Pub\nProduct=Text Fit\n";

enum LabelKind { kStatic, kCheckBox, kPushButton };
struct Label {
    HWND control;
    LabelKind kind;
};

// The statics that show text, the check boxes and the push buttons of a dialog.
std::vector<Label> Labels(HWND dialog) {
    std::vector<Label> labels;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        std::string kind = robot::WindowClass(child);
        if (lstrcmpiA(kind.c_str(), "Static") == 0) {
            LONG type = style & SS_TYPEMASK;
            if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP)
                labels.push_back({child, kStatic});
        } else if (lstrcmpiA(kind.c_str(), "Button") == 0) {
            LONG type = style & BS_TYPEMASK;
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
                labels.push_back({child, kCheckBox});
            else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                labels.push_back({child, kPushButton});
        }
    }
    return labels;
}

// The copy's dialog procedure: a Win32 callback, __stdcall on i686, so no lambda.
INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A copy of the program's dialog template id in this process, made by the system as it makes
// the program's (the same resource language is chosen); NULL when it cannot be made.
HWND TemplateCopy(int id) {
    static HMODULE program = LoadLibraryExA(SetupExe().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = program ? FindResourceA(program, MAKEINTRESOURCEA(id), reinterpret_cast<LPSTR>(RT_DIALOG)) : NULL;
    HGLOBAL loaded = resource ? LoadResource(program, resource) : NULL;
    const DLGTEMPLATE* dialogTemplate = loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
    if (!dialogTemplate)
        return NULL;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HWND copy = CreateDialogIndirectParamA(GetModuleHandleA(NULL), dialogTemplate, NULL, IgnoreEverything, 0);
    if (copy)
        ShowWindow(copy, SW_HIDE);
    return copy;
}

// Where a label's text does not fit: its text and the sizes, one line each; "" when all fit.
// Measured with the dialog's font (WM_GETFONT of the template's copy), as the controls paint.
std::string Clipped(HWND dialog, int templateId) {
    HWND copy = TemplateCopy(templateId);
    EXPECT_NE(nullptr, copy) << "dialog template " << templateId;
    if (!copy)
        return "no copy of the dialog";
    RECT shown, copied;
    GetClientRect(dialog, &shown);
    GetClientRect(copy, &copied);
    EXPECT_EQ(shown.right, copied.right) << "the program's dialog and the copy differ in their font";
    EXPECT_EQ(shown.bottom, copied.bottom) << "the program's dialog and the copy differ in their font";
    std::string report;
    HDC dc = GetDC(copy);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(copy, WM_GETFONT, 0, 0));
    EXPECT_NE(nullptr, font);
    HGDIOBJ before = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, LF_FACESIZE, face);
    for (const Label& label : Labels(dialog)) {
        std::wstring text = robot::WindowTextWide(label.control);
        if (text.empty())
            continue;
        RECT client;
        GetClientRect(label.control, &client);
        int room = client.right;
        // A check box draws its box and a gap before the text; a push button its edges.
        if (label.kind == kCheckBox)
            room -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
        else if (label.kind == kPushButton)
            room -= 2 * GetSystemMetrics(SM_CXEDGE) + 2;
        RECT needed = {0, 0, room, 0};
        UINT flags = DT_CALCRECT | (label.kind == kStatic ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE);
        DrawTextW(dc, text.c_str(), -1, &needed, flags);
        if (needed.right > room || needed.bottom > client.bottom) {
            char line[160];
            wsprintfA(line, "needs %dx%d, has %dx%d (%s): ", static_cast<int>(needed.right),
                      static_cast<int>(needed.bottom), room, static_cast<int>(client.bottom), face);
            report += line + robot::WindowText(label.control) + "\n";
        }
    }
    SelectObject(dc, before);
    ReleaseDC(copy, dc);
    DestroyWindow(copy);
    return report;
}

TEST(TextFit, SetupAndChangeDirectoryDialogsShowTheirTextsWhole) {
    TempFolder dir{"text-fit"};
    FixtureApp app = MakeFixtureApp(dir / "App", kSettings, {});
    robot::Process process;
    ASSERT_TRUE(process.Start(app.setupExe, "", app.folder));
    HWND setup = process.WaitForDialog(SetupCaption());
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(9u, Labels(setup).size());  // two texts, four check boxes, Browse, OK, Cancel
    EXPECT_EQ("", Clipped(setup, 102));

    robot::Press(setup, kBrowse);
    HWND chooser = process.WaitForDialog(ChooserCaption());
    ASSERT_NE(nullptr, chooser);
    EXPECT_EQ(2u, Labels(chooser).size());  // OK and Cancel
    EXPECT_EQ("", Clipped(chooser, 144));
    robot::Press(chooser, IDCANCEL);
    ASSERT_TRUE(robot::WaitUntilGone(chooser));
    robot::Press(setup, IDCANCEL);
    DWORD code = 0;
    EXPECT_TRUE(process.WaitForExit(&code));
}

}  // namespace

#pragma once
// Drives the folder chooser of a running setup.exe from outside, as a user would.
#include <windows.h>
#include <string>
#include <vector>
#include "robot/Robot.h"

namespace chooser {

const int kDirList = 166;
const int kDirEdit = 206;
const int kDriveList = 207;
const int kFolderEdit = 1001;
const int kBrowse = 1002;

std::string SetupCaption();
std::string ChooserCaption();

std::vector<std::string> ListLines(HWND dialog);
int ListSelection(HWND dialog);
std::vector<std::string> DriveItems(HWND dialog);
int DriveSelection(HWND dialog);
// The control that has the keyboard focus in the dialog's thread.
HWND FocusOf(HWND dialog);

// Selects line index and sends the list's double-click notification.
void DoubleClickLine(HWND dialog, int index);
// Index of the line with text, or -1.
int FindLine(HWND dialog, const std::string& text);
// Enter as a key press on the focused control.
void PressEnter(HWND dialog);
// Moves the focus to a control, as a click or Tab would.
void FocusControl(HWND dialog, int id);
// Selects a drive item and sends the combo box's selection-end notification.
void ChooseDrive(HWND dialog, int index);

// Waits until the chooser's edit box shows text.
bool WaitForDirText(HWND dialog, const std::string& text);

}  // namespace chooser

namespace chooser {

// Pixels of a rectangle, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[y * width + x]; }
};
// What a window shows on screen in a rectangle of its client area (of the screen for NULL).
Image GrabScreen(HWND window, const RECT& clientRect);
// One of our picture strips (src/res/NAME), as drawn into a 24-bit bitmap.
Image LoadStrip(const char* name);
// Which cell of strip (its x: 0, 16, ...) shows at row top of shown, with its left edge in
// *left; -1 if none. Only the cells' opaque pixels (black in the mask) are compared.
int FindPicture(const Image& shown, int top, const Image& strip, int* left);
// Whether any pixel of a band of rows shows colour.
bool RowsShow(const Image& shown, int top, int height, COLORREF colour);

}  // namespace chooser

#include "robot/Robot.h"
#include <stdio.h>
#include <algorithm>

namespace robot {

Process::~Process() {
    Kill();
}

bool Process::Start(const std::string& program, const std::string& arguments, const std::string& workDir) {
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    return Launch(NULL, commandLine, workDir);
}

bool Process::StartVerbatim(const std::string& program, const std::string& commandLine, const std::string& workDir) {
    return Launch(program.c_str(), commandLine, workDir);
}

bool Process::StartCommandLine(const std::string& commandLine, const std::string& workDir) {
    return Launch(NULL, commandLine, workDir);
}

bool Process::Launch(const char* applicationName, std::string commandLine, const std::string& workDir) {
    Kill();
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    commandLine.push_back('\0');
    // Under load Wine now and then refuses to start a program just written with
    // ERROR_INTERNAL_ERROR; a moment later the same start succeeds. Other errors are final.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (CreateProcessA(applicationName, &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                           workDir.empty() ? NULL : workDir.c_str(), &startup, &m_info))
            return true;
        error = GetLastError();
        fprintf(stderr, "CreateProcess failed with error %lu: %s\n", error, commandLine.c_str());
        if (error != ERROR_INTERNAL_ERROR)
            break;
        Sleep(100);
    }
    SetLastError(error);
    return false;
}

bool Process::StartWide(const std::wstring& program, const std::wstring& arguments, const std::wstring& workDir) {
    Kill();
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return CreateProcessW(NULL, &commandLine[0], NULL, NULL, FALSE, 0, NULL, workDir.empty() ? NULL : workDir.c_str(),
                          &startup, &m_info) != FALSE;
}

bool Process::Running() const {
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

struct EnumState {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND>* windows;
};

static BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    EnumState* state = reinterpret_cast<EnumState*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == state->pid && (!state->visibleOnly || IsWindowVisible(window)))
        state->windows->push_back(window);
    return TRUE;
}

std::vector<HWND> Process::Windows(bool visibleOnly) const {
    std::vector<HWND> windows;
    EnumState state = {m_info.dwProcessId, visibleOnly, &windows};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return windows;
}

HWND Process::WaitForWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs) {
    HWND found = NULL;
    WaitFor(
        [&] {
            for (HWND window : Windows(true))
                if (match(window)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

HWND Process::WaitForDialog(const std::string& caption, DWORD timeoutMs) {
    return WaitForWindow([&](HWND w) { return WindowClass(w) == "#32770" && WindowText(w) == caption && !IsMessageBox(w); },
                         timeoutMs);
}

HWND Process::WaitForMessageBox(DWORD timeoutMs) { return WaitForWindow(IsMessageBox, timeoutMs); }

bool Process::WaitForExit(DWORD* exitCode, DWORD timeoutMs) {
    if (!m_info.hProcess)
        return false;
    if (WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        Kill();
        return false;
    }
    DWORD code = 0;
    GetExitCodeProcess(m_info.hProcess, &code);
    if (exitCode)
        *exitCode = code;
    return true;
}

bool Process::WatchUntilExit(bool* sawVisibleWindow, DWORD* exitCode, DWORD timeoutMs) {
    *sawVisibleWindow = false;
    m_firstVisible.clear();
    bool ended = WaitFor(
        [&] {
            std::vector<HWND> visible = Windows(true);
            if (!visible.empty() && !*sawVisibleWindow) {
                *sawVisibleWindow = true;
                m_firstVisible = WindowClass(visible[0]) + " \"" + WindowText(visible[0]) + "\"";
            }
            return !Running();
        },
        timeoutMs);
    if (!ended) {
        Kill();
        return false;
    }
    return WaitForExit(exitCode, 0);
}

void Process::Kill() {
    if (!m_info.hProcess)
        return;
    if (Running()) {
        TerminateProcess(m_info.hProcess, 99);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
    CloseHandle(m_info.hProcess);
    CloseHandle(m_info.hThread);
    m_info = PROCESS_INFORMATION();
}

std::string WindowText(HWND window) {
    char text[4096] = "";
    // WM_GETTEXT reads a control of another process too.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, NULL);
    return text;
}

std::string WindowClass(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

bool IsMessageBox(HWND window) { return WindowClass(window) == "#32770" && GetDlgItem(window, 0xFFFF) != NULL; }

static BOOL CALLBACK CollectButton(HWND child, LPARAM param) {
    if (WindowClass(child) == "Button" && IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
    return TRUE;
}

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    info.caption = WindowText(box);
    info.text = WindowText(GetDlgItem(box, 0xFFFF));
    std::vector<HWND> buttons;
    EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) { return GetDlgCtrlID(a) < GetDlgCtrlID(b); });
    for (HWND button : buttons) {
        info.buttons.push_back(WindowText(button));
        info.buttonIds.push_back(GetDlgCtrlID(button));
    }
    info.iconControl = GetDlgItem(box, 1088);
    if (info.iconControl)
        info.icon = reinterpret_cast<HICON>(SendMessageA(info.iconControl, STM_GETICON, 0, 0));
    return info;
}

// The pixels of a screen rectangle as 32-bit values.
static std::vector<COLORREF> Grab(HDC source, int x, int y, int width, int height) {
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(GetPixel(memory, column, row));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return pixels;
}

bool ShowsSystemIcon(const MessageBoxInfo& info, LPCSTR id) {
    if (!info.icon || !info.iconControl)
        return false;
    RECT rect;
    GetWindowRect(info.iconControl, &rect);
    int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    HDC screen = GetDC(NULL);
    std::vector<COLORREF> shown = Grab(screen, rect.left, rect.top, width, height);
    ReleaseDC(NULL, screen);

    // Draw the expected icon on the box's background colour and compare.
    HDC memory = CreateCompatibleDC(NULL);
    HDC reference = GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(reference, width, height);
    ReleaseDC(NULL, reference);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, width, height};
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
    FillRect(memory, &all, background);
    DeleteObject(background);
    DrawIconEx(memory, 0, 0, LoadIconA(NULL, id), width, height, 0, NULL, DI_NORMAL);
    std::vector<COLORREF> expected = Grab(memory, 0, 0, width, height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return shown == expected;
}

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }
std::string ControlText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

void SetControlText(HWND dialog, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring WindowTextWide(HWND window) {
    wchar_t text[4096] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, NULL);
    return text;
}

void SetControlTextWide(HWND dialog, int id, const std::wstring& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool IsChecked(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool checked) {
    SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsVisible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }

HWND FocusedWindow(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

void Press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    return WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(5);
    }
}

bool RunToEnd(Process& process, DWORD* exitCode, int* boxes, DWORD timeoutMs, std::vector<std::string>* texts) {
    bool ended = WaitFor([&] {
        for (HWND window : process.Windows())
            if (IsMessageBox(window)) {
                if (boxes)
                    ++*boxes;
                if (texts)
                    texts->push_back(ReadMessageBox(window).text);
                Press(window, IDOK);
                WaitUntilGone(window, 5000);
            }
        return !process.Running();
    }, timeoutMs);
    if (!ended) {
        process.Kill();
        return false;
    }
    return process.WaitForExit(exitCode, 0);
}

}  // namespace robot

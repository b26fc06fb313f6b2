#pragma once
// The UI robot: starts a program like a user would, finds its windows, reads and clicks them.
// Wine delivers no WinEvents, so every wait polls (every 5 ms) and gives up after a bound.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace robot {

const DWORD kDefaultWait = 20000;

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program with the arguments after its quoted path.
    bool Start(const std::string& program, const std::string& arguments, const std::string& workDir = "");
    // Starts program with exactly commandLine as the child sees it, as Windows runs a stored command.
    bool StartVerbatim(const std::string& program, const std::string& commandLine, const std::string& workDir = "");
    // Starts commandLine with no program name, as Windows' list of installed programs runs a
    // stored command: Windows itself finds the program in the text.
    bool StartCommandLine(const std::string& commandLine, const std::string& workDir = "");

    // Starts program with the arguments after its quoted path, through the wide call: paths
    // whose names the system's code page cannot spell reach the program whole, as from Explorer.
    bool StartWide(const std::wstring& program, const std::wstring& arguments, const std::wstring& workDir = L"");

    DWORD Pid() const { return m_info.dwProcessId; }
    bool Running() const;
    // Top-level windows of the process.
    std::vector<HWND> Windows(bool visibleOnly = true) const;
    // The first visible top-level window for which match is true; NULL after timeout.
    HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs = kDefaultWait);
    HWND WaitForDialog(const std::string& caption, DWORD timeoutMs = kDefaultWait);
    HWND WaitForMessageBox(DWORD timeoutMs = kDefaultWait);
    // Waits for the end of the process; false after timeout (the process is then killed).
    bool WaitForExit(DWORD* exitCode, DWORD timeoutMs = kDefaultWait);
    // Watches until the process ends: was any of its windows ever visible?
    bool WatchUntilExit(bool* sawVisibleWindow, DWORD* exitCode, DWORD timeoutMs = kDefaultWait);
    // Class and caption of the first visible window WatchUntilExit saw, for failure messages.
    const std::string& FirstVisibleWindow() const { return m_firstVisible; }
    void Kill();

private:
    bool Launch(const char* applicationName, std::string commandLine, const std::string& workDir);
    PROCESS_INFORMATION m_info = {};
    std::string m_firstVisible;
};

struct MessageBoxInfo {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // in id order: "OK", "Cancel", ...
    std::vector<int> buttonIds;
    HICON icon = NULL;                 // NULL: no icon shown
    HWND iconControl = NULL;
};
bool IsMessageBox(HWND window);
MessageBoxInfo ReadMessageBox(HWND box);
// Whether a message box shows the system icon id (IDI_QUESTION, IDI_EXCLAMATION, ...).
// Icon handles are per process under Wine, so the pixels on screen are compared.
bool ShowsSystemIcon(const MessageBoxInfo& info, LPCSTR id);

std::string WindowText(HWND window);
std::string WindowClass(HWND window);
HWND Control(HWND dialog, int id);
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
// The wide forms, for names the system's code page cannot spell (an ANSI robot sees '?').
std::wstring WindowTextWide(HWND window);
void SetControlTextWide(HWND dialog, int id, const std::wstring& text);
bool IsChecked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
bool IsVisible(HWND dialog, int id);
// The window that has the keyboard focus in the thread of window (another process's too).
HWND FocusedWindow(HWND window);
// Clicks a button without waiting for its handler, which may run a long time or open boxes.
void Press(HWND dialog, int id);
// Waits until a window is gone or hidden.
bool WaitUntilGone(HWND window, DWORD timeoutMs = kDefaultWait);
// Polls condition every 5 ms until it holds; false after timeout.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kDefaultWait);
// Confirms every message box of process with OK until it ends, counting them in *boxes and
// keeping their texts in *texts when given. False, with the process killed, when it does not
// end in time.
bool RunToEnd(Process& process, DWORD* exitCode, int* boxes = nullptr, DWORD timeoutMs = 90000,
              std::vector<std::string>* texts = nullptr);

}  // namespace robot

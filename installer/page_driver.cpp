// installer_pages <setup.exe> <install folder> <handshake folder>
// Walks the installer through its pages for the guides' screenshots: starts it with
// /D=<install folder> (a folder without winamp.exe, so that the "Winamp not found" prompt
// comes up), and at each page writes "<name>.rect" (the screen rectangle of the
// installer's windows) into the handshake folder, waits until the screenshot script has
// taken the picture and deleted the file, then presses the page's button.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 60000;

struct ProcessWindows {
    DWORD processId;
    HWND page = nullptr;        // the installer's wizard window
    HWND messageBox = nullptr;  // a prompt over it
    RECT bounds = {};           // union of both
};

BOOL CALLBACK collectWindow(HWND window, LPARAM parameter) {
    auto* found = reinterpret_cast<ProcessWindows*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != found->processId || !IsWindowVisible(window)) return TRUE;
    // A prompt is owned by the wizard; the wizard has no owner.
    (GetWindow(window, GW_OWNER) ? found->messageBox : found->page) = window;
    RECT r;
    GetWindowRect(window, &r);
    if (IsRectEmpty(&found->bounds))
        found->bounds = r;
    else
        UnionRect(&found->bounds, &found->bounds, &r);
    return TRUE;
}

ProcessWindows findWindows(DWORD processId) {
    ProcessWindows found{processId};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

enum class Expect { Page, Prompt, LastPage };

bool buttonEnabled(HWND page, int id) {
    HWND button = GetDlgItem(page, id);
    return button && IsWindowEnabled(button);
}

// A page waits for Next; the last page (after the files are installed) has Cancel
// switched off; a prompt stands over the wizard.
bool showsExpected(const ProcessWindows& windows, Expect expect) {
    if (!windows.page) return false;
    if (expect == Expect::Prompt) return windows.messageBox != nullptr;
    if (windows.messageBox || !buttonEnabled(windows.page, IDOK)) return false;
    return buttonEnabled(windows.page, IDCANCEL) == (expect == Expect::Page);
}

// Waits until the installer shows what the step expects, then lets it finish drawing.
bool waitFor(DWORD processId, Expect expect, ProcessWindows* windows) {
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        *windows = findWindows(processId);
        if (showsExpected(*windows, expect)) {
            Sleep(1500);
            *windows = findWindows(processId);
            return true;
        }
        Sleep(100);
    }
    return false;
}

bool handOverForScreenshot(const std::string& handshake, const char* name, const RECT& r) {
    std::string path = handshake + "\\" + name + ".rect";
    FILE* file = fopen(path.c_str(), "w");
    if (!file) return false;
    fprintf(file, "%ldx%ld+%ld+%ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    fclose(file);
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        Sleep(100);
    }
    return false;
}

void press(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

struct Step {
    const char* shot;
    Expect expect;
    int button;  // pressed on the prompt or the page afterwards
};

const Step kSteps[] = {
    {"installer-welcome", Expect::Page, IDOK},
    {"installer-directory", Expect::Page, IDOK},
    {"installer-winamp-not-found", Expect::Prompt, IDYES},
    {"installer-finish", Expect::LastPage, IDOK},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: installer_pages <setup.exe> <install folder> <handshake folder>\n");
        return 2;
    }
    std::string commandLine = std::string("\"") + argv[1] + "\" /D=" + argv[2];
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        fprintf(stderr, "installer_pages: could not start %s\n", argv[1]);
        return 1;
    }
    int result = 0;
    for (const Step& step : kSteps) {
        ProcessWindows windows;
        if (!waitFor(process.dwProcessId, step.expect, &windows) ||
            !handOverForScreenshot(argv[3], step.shot, windows.bounds)) {
            fprintf(stderr, "installer_pages: no %s\n", step.shot);
            result = 1;
            break;
        }
        press(step.expect == Expect::Prompt ? windows.messageBox : windows.page, step.button);
    }
    if (WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        result = 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

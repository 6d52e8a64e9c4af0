/*
 * Plays a list of timed steps against a host inside a message loop of its own. Each step pairs a
 * delay with an action. A step builder makes the list, runSteps publishes a Session on its stack
 * through activeSession, and runNextStep runs one action per timer tick and then sets the timer
 * for the next. One more tick after the last step posts the quit message that ends the loop.
 * Message boxes are handled apart from this by a thread hook that lives as long as its
 * MessageBoxAnswerer, which a session does not create itself.
 */
#include "host/demo_script.h"

#include <stdio.h>

#include <functional>
#include <vector>

namespace standin {

namespace {

struct Step {
    // For the first step, the time after runSteps starts the session.
    UINT delayMs;  // after the previous step
    std::function<void(StandInHost&)> action;
};

// next is the index of the step to run, so it equals steps.size() once all have run. timer is 0
// while no timer is pending.
struct Session {
    StandInHost* host = nullptr;
    std::string shots;
    std::vector<Step> steps;
    size_t next = 0;
    UINT_PTR timer = 0;
};

// A timer callback without a window gets no pointer of ours, so the session is found here. It
// points into the stack of runSteps and must be null again before that returns.
Session* activeSession = nullptr;

// Answers a message box as soon as it is activated, so that the session never waits.
LRESULT CALLBACK answerMessageBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        // #32770 is the class of ordinary dialogs too, so the text control 0xFFFF is asked for as
        // well. The Skin Browser, with just a list and two buttons, is left alone.
        if (lstrcmpA(className, "#32770") == 0 && GetDlgItem(window, 0xFFFF)) {
            char caption[256] = {}, text[1024] = {};
            GetWindowTextA(window, caption, sizeof caption);
            GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
            printf("message box \"%s\": %s\n", caption, text);
            fflush(stdout);
            // Yes is the choice when the box has no control with the id IDOK.
            int button = GetDlgItem(window, IDOK) ? IDOK : IDYES;
            // Posted rather than sent: the box is still being activated here and should close from
            // its own message loop.
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK runNextStep(HWND, UINT, UINT_PTR, DWORD) {
    Session* session = activeSession;
    if (!session) return;
    // Windows timers repeat. Killed before the action, this one cannot start another step if the
    // action runs a message loop of its own.
    KillTimer(nullptr, session->timer);
    session->timer = 0;
    if (session->next >= session->steps.size()) {
        PostQuitMessage(0);
        return;
    }
    Step& step = session->steps[session->next++];
    step.action(*session->host);
    // The delay comes from the following step and starts once this action has returned. After the
    // last step, 200 ms pass before the tick that finds nothing left and quits.
    UINT delay = session->next < session->steps.size() ? session->steps[session->next].delayMs : 200;
    // Without a window SetTimer ignores the id passed and returns a new one, so it has to be
    // stored each time.
    session->timer = SetTimer(nullptr, 0, delay, runNextStep);
}

// The path is built now and captured by value, so the step does not depend on the arguments still
// existing when it runs.
std::function<void(StandInHost&)> screenshot(const std::string& directory, const char* name) {
    std::string path = directory + "\\" + name + ".bmp";
    return [path](StandInHost& host) {
        // Paints what the earlier steps left invalid before the picture is taken. A failed write
        // is reported and the session goes on.
        if (host.mainWindow()) UpdateWindow(host.mainWindow());
        if (!host.saveScreenshot(path))
            fprintf(stderr, "demo: could not write %s\n", path.c_str());
        else
            printf("screenshot %s\n", path.c_str());
        fflush(stdout);
    };
}

void command(StandInHost& host, WORD id) { host.sendCommand(id); }

// The key goes straight to the list's window procedure, past the message loop. Enter works all the
// same because StandInHost::dialogListProc turns it into a press of OK.
void keyToList(HWND dialog, WPARAM key) {
    HWND list = dialog ? GetDlgItem(dialog, winamp::kListControl) : nullptr;
    if (list) SendMessageA(list, WM_KEYDOWN, key, 0);
}

void clickTimeDisplay(StandInHost& host) {
    const ClickArea& area = host.doubleSize() ? kTimeClickAreaDouble : kTimeClickArea;
    LPARAM point = MAKELPARAM(area.left + 4, area.top + 4);
    SendMessageA(host.mainWindow(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(host.mainWindow(), WM_LBUTTONUP, 0, point);
}

// The earliest moment of a step is the sum of the delays so far: 02-playing comes after 700 + 100
// + 600 + 300 = 1700 ms. Double size and window-shade are each sent in pairs, so that later steps
// find the normal window again.
std::vector<Step> demoSteps(const std::string& shots) {
    return {
        {700, screenshot(shots, "01-stopped")},
        {100, [](StandInHost& h) { command(h, winamp::kCommandPlay); }},
        {600, [](StandInHost& h) { h.setPositionMs(83000); }},
        {300, screenshot(shots, "02-playing")},
        {100, [](StandInHost& h) { command(h, winamp::kCommandPause); }},
        {300, screenshot(shots, "03-paused")},
        {100, [](StandInHost& h) { command(h, winamp::kCommandPlay); }},
        {100, [](StandInHost& h) { command(h, kCommandNext); }},
        {400, [](StandInHost& h) { h.setPositionMs(42000); }},
        {300, screenshot(shots, "04-next-song")},
        {100, [](StandInHost& h) { command(h, kCommandDoubleSize); }},
        {500, screenshot(shots, "05-double-size")},
        {100, [](StandInHost& h) { command(h, kCommandWindowShade); }},
        {400, screenshot(shots, "06-double-windowshade")},
        {100, [](StandInHost& h) { command(h, kCommandWindowShade); }},
        {100, [](StandInHost& h) { command(h, kCommandDoubleSize); }},
        {300, [](StandInHost& h) { h.openSkinBrowser(); }},
        {400, [](StandInHost& h) { keyToList(h.skinBrowser(), VK_DOWN); }},
        {400, [](StandInHost& h) { keyToList(h.skinBrowser(), VK_DOWN); }},
        // The plug-in's title rests while the Skin Browser is open: the picture of the new
        // skin is taken once the browser has closed.
        {100, [](StandInHost& h) { keyToList(h.skinBrowser(), VK_RETURN); }},
        {500, screenshot(shots, "07-skin-changed")},
        {100, clickTimeDisplay},
        {300, [](StandInHost& h) { h.setPositionMs(61000); }},
        {300, screenshot(shots, "08-remaining-time")},
        {100, [](StandInHost& h) { command(h, kCommandDoubleSize); }},
        {500, screenshot(shots, "09-double-size-skin")},
        {100, [](StandInHost& h) { command(h, kCommandDoubleSize); }},
        {100, [](StandInHost& h) { command(h, winamp::kCommandStop); }},
        {400, screenshot(shots, "10-stopped")},
    };
}

// Preferences' skin list moves down one item, as a click on the next skin does.
void nextSkinInPreferences(StandInHost& host) {
    HWND dialog = host.preferencesDialog();
    HWND list = dialog ? GetDlgItem(dialog, winamp::kListControl) : nullptr;
    if (!list) return;
    // With nothing selected LB_GETCURSEL gives -1, and the first item, 0, is chosen.
    LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected + 1), 0);
    // LB_SETCURSEL does not notify the parent, so the message a real click would cause is sent by
    // hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(winamp::kListControl, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The dialog must stay open until its timer has applied the skin, because the timer is destroyed
// with the window. That is why the close waits 600 ms.
std::vector<Step> preferencesSteps(const std::string& shots) {
    return {
        {700, [](StandInHost& h) { command(h, winamp::kCommandPlay); }},
        {400, [](StandInHost& h) { h.setPositionMs(83000); }},
        {300, screenshot(shots, "11-before-preferences")},
        {100, [](StandInHost& h) { h.openSkinBrowser(); }},
        {300, nextSkinInPreferences},
        // The host applies the choice 250 ms later; the plug-in's title follows it.
        {600, [](StandInHost& h) { SendMessageA(h.preferencesDialog(), WM_CLOSE, 0, 0); }},
        {400, screenshot(shots, "12-skin-changed-in-preferences")},
    };
}

// steps must not be empty, since the first delay is read from front().
int runSteps(StandInHost& host, const std::string& screenshotDirectory, std::vector<Step> steps) {
    Session session;
    session.host = &host;
    session.shots = screenshotDirectory;
    session.steps = std::move(steps);
    activeSession = &session;
    session.timer = SetTimer(nullptr, 0, session.steps.front().delayMs, runNextStep);

    MSG message;
    // Ends on WM_QUIT (0) and on an error (-1) alike.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (host.dispatchDialogMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Another WM_QUIT can end the loop before the steps run out, with a timer still pending.
    if (session.timer) KillTimer(nullptr, session.timer);
    activeSession = nullptr;
    host.shutdown();
    return static_cast<int>(message.wParam);
}

}  // namespace

// The hook covers the calling thread alone, so the object has to be created on the thread that
// shows the boxes.
MessageBoxAnswerer::MessageBoxAnswerer()
    : hook_(SetWindowsHookExA(WH_CBT, answerMessageBoxes, nullptr, GetCurrentThreadId())) {}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
}

int runDemoSession(StandInHost& host, const std::string& screenshotDirectory) {
    return runSteps(host, screenshotDirectory, demoSteps(screenshotDirectory));
}

int runPreferencesDemoSession(StandInHost& host, const std::string& screenshotDirectory) {
    return runSteps(host, screenshotDirectory, preferencesSteps(screenshotDirectory));
}

}  // namespace standin

// Helpers for tests that run under Wine: a clean registry, message boxes observed
// and answered from inside the test, window pixels read back, the reported version.
#ifndef GLYPHORA_TESTS_SUPPORT_WIN_TEST_SUPPORT_H
#define GLYPHORA_TESTS_SUPPORT_WIN_TEST_SUPPORT_H

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace testsupport {

// Deletes HKCU\Software\Kestovan with everything below it.
void deleteKestovanKey();

// Deletes HKCU\Software\Kestovan when created and again when destroyed.
class CleanRegistry {
public:
    CleanRegistry() { deleteKestovanKey(); }
    ~CleanRegistry() { deleteKestovanKey(); }
    CleanRegistry(const CleanRegistry&) = delete;
    CleanRegistry& operator=(const CleanRegistry&) = delete;
};

// The screen's colour depth, which picks the ZoraDevo database key.
int screenBitsPerPixel();

// A path in the temporary folder: <temp>\name.
std::string tempPath(const char* name);
// A folder in the temporary folder, <temp>\name, made when missing; it stays.
std::string tempFolder(const char* name);

void setDword(const char* subkey, const char* name, DWORD value);  // below HKCU
void setString(const char* subkey, const char* name, const char* value);
bool readDword(const char* subkey, const char* name, DWORD* value);
bool readString(const char* subkey, const char* name, std::string* value);

enum class MessageBoxIcon { None, Exclamation, Information, Question, Error, Unknown };

struct ObservedMessageBox {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
    std::vector<int> buttons;  // ids of the visible buttons: IDOK, IDYES, IDNO...
    int answer = 0;            // the button the watcher pressed
};

// Sees every message box that this thread opens while it lives (a thread WH_CBT hook)
// and answers it: with the next queued answer, else with its first button.
class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    void queueAnswer(int buttonId) { answers_.push_back(buttonId); }
    const std::vector<ObservedMessageBox>& seen() const { return seen_; }
    void clear() { seen_.clear(); }

private:
    static LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam);
    void onActivate(HWND box);

    HHOOK hook_ = nullptr;
    std::deque<int> answers_;
    std::vector<ObservedMessageBox> seen_;
};

// The pixels of a window's client area as the screen shows them, top row first.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
WindowPixels captureClient(HWND window);

// Dispatches this thread's messages for about the given time.
void pumpMessages(DWORD milliseconds);

// Dispatches messages until the predicate holds or the time runs out; true when it held.
template <typename Predicate>
bool pumpUntil(Predicate predicate, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!predicate()) {
        if (GetTickCount() - start > timeoutMs) return false;
        pumpMessages(10);
    }
    return true;
}

// Real input, as a user gives it (SendInput): the system picks the window under the
// mouse or with the focus, activates windows as a click does and queues the messages,
// which the caller's pumping then dispatches. The mouse is moved to the screen point
// first; a modifier (VK_CONTROL, VK_MENU) is held around the key.
void clickAt(POINT screen, bool rightButton = false);
void doubleClickAt(POINT screen);
void typeKey(WORD key, WORD modifier = 0);
// The screen point of a window's client point.
POINT screenPoint(HWND window, int x, int y);

// The Windows version Wine was asked to report for this run ("win95", "win98"...),
// or an empty text when none was set.
std::string requestedWindowsVersion();

// Whether a file or folder exists at the path.
inline bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A whole file's bytes; empty when it cannot be read.
std::vector<uint8_t> readFileBytes(const std::string& path);

}  // namespace testsupport

#endif

/*
 * Session ties a host to the plug-in built on it, and the free functions prepare the files and
 * registry values a test needs. A test stores its values first, builds a Session from
 * sessionOptions(), checks started(), then calls exercise() and inspects the state left behind.
 * exercise() drives the main window through sent messages and host calls, and drains the queue
 * after each tick so that posted messages are handled before the next one.
 */
#include "tests/hostile/hostile_fixture.h"

#include <algorithm>
#include <cstdio>

#include "common/win32/handles.h"
#include "tests/support/win_test_support.h"

namespace hostile {

std::string sourcePath(const char* relative) {
    std::string path = std::string("Z:") + GLYPHORA_SOURCE_DIR + "/" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    win32::forEachEntry((folder + "\\*").c_str(), [&](const WIN32_FIND_DATAA& found) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    });
    // Directory enumeration promises no order, and listings of a folder are compared for equality,
    // so the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

bool readFile(const std::string& path, std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return true;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may reach the disk only here.
    return std::fclose(file) == 0 && ok;
}

void setValue(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // Type and size go through unchecked, so a test can store a mismatch such as REG_DWORD with
    // two bytes.
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void setDwordValue(const char* name, DWORD value) { setValue(name, REG_DWORD, &value, sizeof value); }

void drainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

standin::HostOptions sessionOptions(const std::string& skinsDirectory, const std::string& skin) {
    standin::HostOptions options = testsupport::hostOptions();
    options.playlist = {{"Alpha - a song title long enough to scroll across the display", "C:\\Music\\alpha.mp3", 600},
                        {"Beta Song", "C:\\Music\\beta.mp3", 600},
                        {"Gamma - another title that is longer than the title area", "C:\\Music\\gamma.mp3", 600}};
    options.skinDir = skinsDirectory;
    options.skin = skin;
    options.doubleSize = true;
    return options;
}

Session::Session(const standin::HostOptions& options) : host_(new standin::StandInHost(options)) {
    // If the host does not start, plugin_ stays null and started() returns false. state()
    // dereferences plugin_, so tests assert started() first.
    if (host_->start()) plugin_.reset(new testsupport::InProcessPlugin(*host_));
}

Session::~Session() {
    // The plug-in was built on *host_, so it is destroyed before the host shuts down.
    plugin_.reset();
    host_->shutdown();
}

void Session::exercise(int ticks) {
    HWND window = main();
    host_->sendCommand(winamp::kCommandPlay);
    drainMessages();
    const WPARAM codes[] = {1, 2, 3, 8};
    for (int t = 0; t < ticks; ++t) {
        host_->advanceMs(static_cast<int>(app::kDisplayTickMs));
        SendMessageA(window, WM_TIMER, app::kTimerDisplayTick, 0);
        // The last digit of the tick picks the action and the tens pick the reload code: ticks 1,
        // 11, 21 and 31 send 1, 2, 3 and 8.
        switch (t % 10) {
        case 1:
            SendMessageA(window, kReloadMessage, codes[(t / 10) % 4], 0);
            break;
        case 3:
            host_->setDoubleSize(!host_->doubleSize());
            break;
        case 5:
            host_->setWindowShade(true);
            break;
        case 6:
            host_->setWindowShade(false);
            break;
        case 8:
            host_->sendCommand(host_->currentIndex() + 1 < static_cast<int>(host_->playlist().size())
                                   ? standin::kCommandNext
                                   : standin::kCommandPrevious);
            host_->sendCommand(winamp::kCommandPlay);
            break;
        default:
            break;
        }
        drainMessages();
    }
    // A run of 20 ticks sends only codes 1 and 2 above, so all four are sent once more here.
    for (WPARAM code : codes) SendMessageA(window, kReloadMessage, code, 0);
    testsupport::pumpMessages(50);
}

}  // namespace hostile

#include "plugin/app/title_flow.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/text/bounded_format.h"
#include "common/text/shift_jis.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/playlist_adapter.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/compositor.h"

namespace app {

display::TitleContext titleOf(PluginState& s) { return display::TitleContext{displayOf(s), s.title, s.titleText}; }
display::DisplayContext displayOf(PluginState& s) {
    return display::DisplayContext{s.display, s.settings, s.mainWindow};
}

void refreshTitle(PluginState& s) { display::refreshTitle(titleOf(s)); }

namespace {

// Where text (length bytes) ends with suffix, else null. The suffix begins with a space,
// which is never the trail byte of a double-byte character.
const char* endingWith(const char* text, size_t length, const char* suffix) {
    size_t n = strlen(suffix);
    return length >= n && memcmp(text + length - n, suffix, n) == 0 ? text + length - n : nullptr;
}

}  // namespace

// The host puts its marker at the very end of the caption; a song or station title may
// carry the same words before it.
TitleSuffix findTitleSuffix(const char* text, const char** at) {
    size_t length = strlen(text);
    if ((*at = endingWith(text, length, winamp::kTitleSuffixStopped))) return TitleSuffix::Stopped;
    if ((*at = endingWith(text, length, winamp::kTitleSuffixPaused))) return TitleSuffix::Paused;
    if ((*at = endingWith(text, length, winamp::kTitleSuffix))) return TitleSuffix::Plain;
    return TitleSuffix::None;
}

void copyTitlePrefix(char* destination, size_t size, const char* source, size_t length) {
    size_t n = text::characterBoundary(source, std::min(length, size - 1));
    memcpy(destination, source, n);
    destination[n] = '\0';
}

namespace {

constexpr char kBufferStatus[] = "[Buffer: ";

int hostRequest(const PluginState& s, WPARAM mode) {
    return static_cast<int>(SendMessageA(s.mainWindow, winamp::kRequest, mode, winamp::kRequestPosition));
}

// The song's length, asked once with each title the host sets, goes with the title.
void setSongLength(PluginState& s, int seconds) {
    s.title.songLengthSeconds = seconds;
    s.title.songLengthMs = 1000LL * seconds;
}

// A plain title is taken whatever the count says when it says something new: a stream
// sets one plain title per song on the station (and its buffer status), and the host
// sets the song's title again when its decoder learns the length after the first titles.
// The equal titles of a song's start still count to two.
bool plainTitleIsNew(const PluginState& s, const char* given, int lengthSeconds) {
    return strcmp(given, s.givenText) != 0 || lengthSeconds != s.title.songLengthSeconds;
}

// The current title with the suffix the host just gave. The suffix always survives: the
// title gives way when both do not fit.
const char* handTitle(PluginState& s) {
    size_t suffixLength = strlen(s.titleSuffix);
    copyTitlePrefix(s.handedText, sizeof s.handedText - suffixLength, s.titleText, strlen(s.titleText));
    text::appendBounded(s.handedText, sizeof s.handedText, s.titleSuffix);
    return s.handedText;
}

// A stream's buffer status, "[Buffer: N%]" before the station's title (in_mp3), after the
// entry's number when the host shows one.
bool isBufferStatus(const char* title) {
    const char* p = title;
    while (*p >= '0' && *p <= '9') ++p;
    if (p != title && p[0] == '.' && p[1] == ' ') p += 2;
    return strncmp(p, kBufferStatus, sizeof kBufferStatus - 1) == 0;
}

// The file name without its folder and extension, as Winamp titles an entry its input
// names nothing for; an address stays whole.
void titleFromPath(char* title, size_t size, const char* path) {
    const char* name = path;
    const char* dot = nullptr;
    if (!strstr(path, "://")) {
        for (const char* p = path; *p; ++p) {
            if (text::isShiftJisLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
                ++p;  // a trail byte may be a backslash
            } else if (*p == '\\' || *p == '/') {
                name = p + 1;
                dot = nullptr;
            } else if (*p == '.') {
                dot = p;
            }
        }
    }
    copyTitlePrefix(title, size, name, dot ? static_cast<size_t>(dot - name) : strlen(name));
}

// The current entry as Winamp's display shows it when no song has been played: its
// number and title. The title is the host's own from 2.04; before that the host only
// writes its playlist file, whose paths name the entries.
bool currentEntryTitle(PluginState& s, char* title, size_t size) {
    auto ask = [&s](WPARAM wParam, LPARAM id) { return SendMessageA(s.mainWindow, winamp::kRequest, wParam, id); };
    if (ask(0, winamp::kRequestListLength) <= 0) return false;
    const LRESULT version = ask(0, winamp::kRequestVersion);
    char name[kTitleText] = "";
    int number = 0;
    if (version >= winamp::kVersionEntryRequests) {
        LRESULT position = ask(
            0, version >= winamp::kVersionListPosition ? winamp::kRequestListPosition : winamp::kRequestWritePlaylist);
        if (position < 0 || position >= INT_MAX) return false;
        const char* entry =
            reinterpret_cast<const char*>(ask(static_cast<WPARAM>(position), winamp::kRequestEntryTitle));
        if (!entry) return false;
        text::copyBounded(name, sizeof name, entry);
        number = static_cast<int>(position) + 1;
    } else {
        char path[kEntryPathText] = "";
        number = currentEntryPath(s, path, sizeof path);
        if (number == 0) return false;
        titleFromPath(name, sizeof name, path);
    }
    char prefix[16];
    text::formatInto(prefix, sizeof prefix, "%d. ", number);
    text::copyBounded(title, size, prefix);
    text::appendBounded(title, size, name);
    return true;
}

}  // namespace

// A caption without the host's marker is no song ("Winamp x.y" at launch): the title
// shows the current entry, as the host's display does, with the length the host gives
// for it when not playing (none before 5.0).
void takeFirstTitle(PluginState& s) {
    char title[kTitleText] = "";
    GetWindowTextA(s.mainWindow, title, sizeof title);
    const char* at = nullptr;
    s.titleHadMarker = findTitleSuffix(title, &at) != TitleSuffix::None;
    if (s.titleHadMarker) title[at - title] = '\0';
    const bool song = s.titleHadMarker || currentEntryTitle(s, title, sizeof title);
    text::copyBounded(s.titleText, sizeof s.titleText, title);
    text::copyBounded(s.givenText, sizeof s.givenText, title);
    setSongLength(s, song ? hostRequest(s, 1) : -1);
}

void checkPlaybackStarted(PluginState& s) {
    if (s.display.playbackActive || strcmp(s.titleSuffix, winamp::kTitleSuffix) != 0) return;
    if (hostRequest(s, 0) == -1) return;
    s.display.playbackActive = true;
    display::invalidateInfoFields(displayOf(s));
}

const char* onMainWindowSetText(PluginState& s, const char* text) {
    if (!text) return text;
    const char* at = nullptr;
    TitleSuffix suffix = findTitleSuffix(text, &at);
    if (suffix == TitleSuffix::None) return text;

    // The tail is kept whole when it fits; the title before it is cut to the buffer.
    text::copyBounded(s.titleSuffix, sizeof s.titleSuffix, at);
    char given[kTitleText];
    copyTitlePrefix(given, sizeof given, text, static_cast<size_t>(at - text));
    switch (suffix) {
    case TitleSuffix::Stopped:
        s.display.playbackActive = false;
        s.setTextCounter = 2;
        break;
    case TitleSuffix::Paused:
        s.setTextCounter = 2;
        break;
    default:
        // The host also restores a plain title a second after a temporary text while
        // stopped; only its position tells whether a song plays.
        s.display.playbackActive = hostRequest(s, 0) != -1;
        ++s.setTextCounter;
        break;
    }
    const int lengthSeconds = hostRequest(s, 1);
    // A title not taken is the one shown: the host gets it as it got it last time.
    if (s.setTextCounter != 2 && !(suffix == TitleSuffix::Plain && plainTitleIsNew(s, given, lengthSeconds)))
        return handTitle(s);
    s.setTextCounter = 0;
    text::copyBounded(s.givenText, sizeof s.givenText, given);
    setSongLength(s, lengthSeconds);

    // A buffer status is shown as the host shows it, but it starts no song: the skin and
    // the playlist stay as they were, and the stream sets several of them a second.
    const bool newSong = !isBufferStatus(given);
    // The skin may have changed with the song (the host picks random skins): ZoraDevo
    // looks it up and applies a known one before the title is rendered for it.
    if (newSong) lookUpOnTitleChange(s);
    text::copyBounded(s.titleText, sizeof s.titleText, given);
    if (newSong) applyRiffTitle(s);
    refreshTitle(s);
    return handTitle(s);
}

}  // namespace app

#include "plugin/app/title_flow.h"

#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/playlist_adapter.h"
#include "plugin/core/host_interface.h"
#include "plugin/display/compositor.h"

namespace app {

display::TitleContext titleOf(PluginState& s) { return display::TitleContext{displayOf(s), s.title, s.titleText}; }
display::DisplayContext displayOf(PluginState& s) {
    return display::DisplayContext{s.display, s.settings, s.mainWindow};
}

void refreshTitle(PluginState& s) { display::refreshTitle(titleOf(s)); }

namespace {

int hostRequest(const PluginState& s, WPARAM mode) {
    return static_cast<int>(SendMessageA(s.mainWindow, host::kRequest, mode, host::kRequestPosition));
}

// A plain title is taken whatever the count says when it says something new: a stream
// sets one plain title per song on the station (and its buffer status), and the host
// sets the song's title again when its decoder learns the length after the first titles.
// The equal titles of a song's start still count to two.
bool plainTitleIsNew(const PluginState& s, const char* given) {
    return strcmp(given, s.givenText) != 0 || hostRequest(s, 1) != s.title.songLengthSeconds;
}

// The current title with the suffix the host just gave. The suffix always survives: the
// title gives way when both do not fit.
const char* handTitle(PluginState& s) {
    size_t suffixLength = strlen(s.title.suffix);
    display::copyTitlePrefix(s.handedText, sizeof s.handedText - suffixLength, s.titleText, strlen(s.titleText));
    text::appendBounded(s.handedText, sizeof s.handedText, s.title.suffix);
    return s.handedText;
}

}  // namespace

void checkPlaybackStarted(PluginState& s) {
    if (s.title.playbackActive || strcmp(s.title.suffix, host::kTitleSuffix) != 0) return;
    if (hostRequest(s, 0) == -1) return;
    s.title.playbackActive = true;
    display::invalidateInfoFields(displayOf(s));
}

const char* onMainWindowSetText(PluginState& s, const char* text) {
    using display::TitleSuffix;
    if (!text) return text;
    display::TitleState& t = s.title;
    const char* at = nullptr;
    TitleSuffix suffix = display::findTitleSuffix(text, &at);
    if (suffix == TitleSuffix::None) return text;

    // The tail is kept whole when it fits; the title before it is cut to the buffer.
    text::copyBounded(t.suffix, sizeof t.suffix, at);
    char given[kTitleText];
    display::copyTitlePrefix(given, sizeof given, text, static_cast<size_t>(at - text));
    switch (suffix) {
    case TitleSuffix::Stopped:
        t.playbackActive = false;
        t.setTextCounter = 2;
        break;
    case TitleSuffix::Paused:
        t.setTextCounter = 2;
        break;
    default:
        // The host also restores a plain title a second after a temporary text while
        // stopped; only its position tells whether a song plays.
        t.playbackActive = hostRequest(s, 0) != -1;
        ++t.setTextCounter;
        break;
    }
    // A title not taken is the one shown: the host gets it as it got it last time.
    if (t.setTextCounter != 2 && !(suffix == TitleSuffix::Plain && plainTitleIsNew(s, given))) return handTitle(s);
    t.setTextCounter = 0;
    text::copyBounded(s.givenText, sizeof s.givenText, given);

    // The skin may have changed with the song (the host picks random skins): ZoraDevo
    // looks it up and applies a known one before the title is rendered for it.
    lookUpOnTitleChange(s);
    text::copyBounded(s.titleText, sizeof s.titleText, given);
    applyRiffTitle(s);
    refreshTitle(s);
    return handTitle(s);
}

}  // namespace app

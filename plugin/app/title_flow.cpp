#include "plugin/app/title_flow.h"

#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/playlist_adapter.h"
#include "plugin/core/host_interface.h"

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

// The host sets a plain title again when its decoder learns the song's length after the
// song's first titles; that title is taken whatever the count says, or the length
// would never show.
bool songLengthChanged(const PluginState& s) { return hostRequest(s, 1) != s.title.songLengthSeconds; }

}  // namespace

const char* onMainWindowSetText(PluginState& s, const char* text) {
    using display::TitleSuffix;
    if (!text) return text;
    display::TitleState& t = s.title;
    const char* at = nullptr;
    TitleSuffix suffix = display::findTitleSuffix(text, &at);
    if (suffix == TitleSuffix::None) return text;

    // The tail is kept whole when it fits; the title before it is cut to the buffer.
    text::copyBounded(t.suffix, sizeof t.suffix, at);
    display::copyTitlePrefix(s.givenText, sizeof s.givenText, text, static_cast<size_t>(at - text));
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
    if (t.setTextCounter != 2 && !(suffix == TitleSuffix::Plain && songLengthChanged(s))) return text;
    t.setTextCounter = 0;

    // The skin may have changed with the song (the host picks random skins): ZoraDevo
    // looks it up and applies a known one before the title is rendered for it.
    lookUpOnTitleChange(s);
    text::copyBounded(s.titleText, sizeof s.titleText, s.givenText);
    applyRiffTitle(s);
    refreshTitle(s);

    // The suffix always survives: the title gives way when both do not fit.
    size_t suffixLength = strlen(t.suffix);
    display::copyTitlePrefix(s.handedText, sizeof s.handedText - suffixLength, s.titleText, strlen(s.titleText));
    text::appendBounded(s.handedText, sizeof s.handedText, t.suffix);
    return s.handedText;
}

}  // namespace app

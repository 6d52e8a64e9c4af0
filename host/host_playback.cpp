// Playback as Winamp orders it: song starts, pause and stop, the titles it sets, its timers
// and what it draws straight onto the main window.
#include "host/standin_internal.h"

#include <algorithm>

#include "common/win32/dib.h"
#include "host/skingen/glyph_font.h"
#include "host/skingen/skin_generator.h"

namespace standin {

using namespace internal;

void StandInHost::play() {
    if (playlist_.empty()) return;
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        updateTitle();  // timer 38 draws the time again
        return;
    }
    startSong(currentIndex_, true);
}

void StandInHost::pause() {
    if (state_ == PlayState::Stopped) return;
    state_ = state_ == PlayState::Paused ? PlayState::Playing : PlayState::Paused;
    updateTitle();  // timer 38 blinks the time
}

void StandInHost::stop() {
    if (state_ == PlayState::Stopped) return;
    state_ = PlayState::Stopped;
    positionMs_ = 0;
    timeBlanked_ = false;
    captionDue_ = false;
    if (mainWindow_) KillTimer(mainWindow_, kDisplayTimer);
    updateTitle();
    drawDirect(kTimeArea | kInfoArea);
    drawSongName();
}

// A song start sets the plain title twice before its playing flag, as Winamp does: once
// before the file opens and again after, with the time redraw (timer 42) sent in between;
// timer 38's first tick sets it a third time. An entry that cannot be opened gets the
// first title only. Random skins are picked when a play command starts a song.
void StandInHost::startSong(int index, bool fromPlayCommand) {
    if (playlist_.empty()) return;
    currentIndex_ = std::clamp(index, 0, static_cast<int>(playlist_.size()) - 1);
    if (state_ != PlayState::Stopped) {
        state_ = PlayState::Stopped;  // the song playing stops first
        updateTitle();
    }
    if (options_.randomSkinAsWinamp && randSkin_) {
        currentSkin_ = chooseRandomSkin();
        if (mainWindow_) PostMessageA(mainWindow_, WM_COMMAND, kCommandRefreshSkin, 0);
    } else if (fromPlayCommand && randSkin_) {
        pickRandomSkin();
    }
    positionMs_ = 0;
    tickerOffset_ = 0;
    opening_ = true;
    if (mainWindow_) setCaption(composeTitle(PlayState::Playing));
    if (playlist_[static_cast<size_t>(currentIndex_)].unplayable) {
        opening_ = false;
        if (mainWindow_) PostMessageA(mainWindow_, kMessageEndOfFile, 0, 0);
        return;
    }
    state_ = PlayState::Playing;
    lengthKnown_ = options_.lengthKnownAfterMs <= 0;
    sendTimeRedraw();
    updateTitle();
    drawnKbps_ = -1;
    titleUpdateDue_ = false;
    timeBlanked_ = false;
    pauseTicks_ = -1;
    // The info fields and the decoder's title update follow with timer 38's first tick.
    if (mainWindow_) SetTimer(mainWindow_, kDisplayTimer, kDisplayPeriodMs, nullptr);
    opening_ = false;
    captionDue_ = true;
    drawSongName();
    if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
}

void StandInHost::changeIndex(int index) {
    if (playlist_.empty() || index < 0 || index >= static_cast<int>(playlist_.size())) return;
    if (state_ == PlayState::Stopped) {
        currentIndex_ = index;
        tickerOffset_ = 0;
        updateTitle();
        drawSongName();
        if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
    } else {
        startSong(index, false);
    }
}

void StandInHost::setPositionMs(int ms) {
    positionMs_ = std::max(0, ms);  // timer 38 draws it
}

void StandInHost::advanceMs(int ms) {
    if (state_ != PlayState::Playing || ms <= 0) return;
    positionMs_ += ms;
    checkLengthKnown();
    int length = lengthSeconds();
    if (length >= 0 && positionMs_ >= length * 1000) {
        if (currentIndex_ + 1 < static_cast<int>(playlist_.size())) {
            startSong(currentIndex_ + 1, false);
        } else {
            stop();
        }
        return;
    }
}

void StandInHost::tickWallClock() {
    DWORD now = GetTickCount();
    int elapsed = static_cast<int>(now - clockTicks_);
    clockTicks_ = now;
    if (state_ != PlayState::Playing) return;
    positionMs_ += elapsed;
    checkLengthKnown();
    int length = lengthSeconds();
    if (length >= 0 && positionMs_ >= length * 1000) {
        positionMs_ -= elapsed;
        advanceMs(elapsed);
    }
}

void StandInHost::setSongLength(int seconds) {
    if (!playlist_.empty()) playlist_[static_cast<size_t>(currentIndex_)].lengthSeconds = seconds;
}

int StandInHost::lengthSeconds() const {
    if (playlist_.empty()) return -1;
    return playlist_[static_cast<size_t>(currentIndex_)].lengthSeconds;
}

std::string StandInHost::composeTitle() const { return composeTitle(state_); }

std::string StandInHost::composeTitle(PlayState shownState) const {
    std::string title;
    if (showPlaylistNumber_) title = std::to_string(currentIndex_ + 1) + ". ";
    title += playlist_.empty() ? std::string() : playlist_[static_cast<size_t>(currentIndex_)].title;
    switch (shownState) {
    case PlayState::Playing:
        title += winamp::kTitleSuffix;
        break;
    case PlayState::Paused:
        title += winamp::kTitleSuffixPaused;
        break;
    case PlayState::Stopped:
        title += winamp::kTitleSuffixStopped;
        break;
    }
    return title;
}

void StandInHost::updateTitle(int times) {
    if (!mainWindow_ || playlist_.empty()) return;
    std::string title = composeTitle();
    for (int i = 0; i < times; ++i) setCaption(title);
}

// The caption buffer is written before the window gets WM_SETTEXT (Set.cpp:45-57).
void StandInHost::setCaption(const std::string& title) {
    lastTitleSet_ = title;
    if (mainWindow_) SetWindowTextA(mainWindow_, lastTitleSet_.c_str());
}

// A temporary text replaces the song in the title display until a song-name drawing
// that is not held back; timer 40 tries one a second later.
void StandInHost::showTemporaryText(const std::string& text, int hold) {
    temporaryText_ = text;
    titleHold_ = hold;
    drawDirect(kTitleArea);
    if (mainWindow_) SetTimer(mainWindow_, kTitleRestoreTimer, kTitleRestoreDelayMs, nullptr);
}

// Winamp's draw_songname for the current song: held back drawings only count down.
void StandInHost::drawSongName() {
    if (titleHold_ > 0) {
        --titleHold_;
        return;
    }
    temporaryText_.clear();
    drawDirect(kTitleArea);
}

// Timer 40: the song name again (not while a slider is held), and the plain title
// whatever the playback state.
void StandInHost::restoreTitleDisplay() {
    if (!volumeDragged_) drawSongName();
    if (!playlist_.empty()) setCaption(composeTitle(PlayState::Playing));
}

// The decoder learns the length: the host sets the plain title again, and timer 38
// draws the song name with it.
void StandInHost::checkLengthKnown() {
    if (lengthKnown_ || state_ == PlayState::Stopped || positionMs_ < options_.lengthKnownAfterMs) return;
    lengthKnown_ = true;
    updateTitle();
    titleUpdateDue_ = true;
}

// Timer 38: the time when its second or the song's length changed, blinking every 12th
// tick while paused; the info fields after a song start; the song name when due.
void StandInHost::onDisplayTimer() {
    if (state_ == PlayState::Stopped) return;
    if (state_ == PlayState::Paused)
        pauseTicks_ = pauseTicks_ == -1 ? 10 : pauseTicks_ - 1;
    else
        pauseTicks_ = -1;
    int length = lengthKnown_ ? lengthSeconds() : -1;
    bool blink = state_ == PlayState::Paused && pauseTicks_ == 10;
    if (positionMs_ / 1000 != drawnSecond_ || length != drawnLength_ || blink) {
        timeBlanked_ = state_ == PlayState::Paused && !timeBlanked_;
        drawnLength_ = length;
        drawDirect(kTimeArea);
    }
    // The bitrate drawn again straight onto the window when the decoder reports another
    // (main_timer.cpp:80-81, a VBR file).
    if (kbps_ != drawnKbps_) drawDirect(kInfoArea);
    if (titleUpdateDue_ || captionDue_) {
        titleUpdateDue_ = false;
        drawSongName();
    }
    if (captionDue_) {
        captionDue_ = false;
        setCaption(composeTitle(PlayState::Playing));
    }
}

bool StandInHost::inVolumeSlider(int x, int y) const {
    int scale = doubleSize_ ? 2 : 1;
    return !windowShade_ && x >= 107 * scale && x <= 175 * scale && y >= 58 * scale && y <= 66 * scale;
}

// The knob follows the mouse, keeping the place where it was taken; every move shows the
// volume as a temporary text.
void StandInHost::dragVolume(int x) {
    int scale = doubleSize_ ? 2 : 1;
    volume_ = std::clamp((x / scale - volumeGrip_ - 107) * 255 / 51, 0, 255);
    showVolume(1);
}

// The volume as Winamp's temporary text shows it, holding back `hold` song-name drawings.
void StandInHost::showVolume(int hold) {
    char text[32];
    snprintf(text, sizeof text, "VOLUME: %d%%", volume_ * 100 / 255);
    showTemporaryText(text, hold);
}

void StandInHost::sendTimeRedraw() {
    if (mainWindow_) SendMessageA(mainWindow_, WM_TIMER, winamp::kTimerTimeRedraw, 0);
}

// The title display: a temporary text, or the song.
std::string StandInHost::displayLine() const {
    if (!temporaryText_.empty()) return temporaryText_;
    return songLine();
}

// Number, title and length, as Winamp's ticker shows a song.
std::string StandInHost::songLine() const {
    if (playlist_.empty()) return versionText(options_.version);
    const PlaylistEntry& entry = playlist_[static_cast<size_t>(currentIndex_)];
    std::string line = std::to_string(currentIndex_ + 1) + ". " + entry.title;
    int seconds = state_ != PlayState::Stopped && !lengthKnown_ ? -1 : entry.lengthSeconds;
    if (seconds >= 0) {
        char length[32];
        snprintf(length, sizeof length, " (%d:%02d)", seconds / 60, seconds % 60);
        line += length;
    }
    return line;
}

// The areas' pixels of the host's picture straight onto the window's device context, as
// Winamp's display code draws them (not in window-shade mode, whose displays differ).
void StandInHost::drawDirect(unsigned areas) {
    if (!mainWindow_ || windowShade_) return;
    if (areas & kTimeArea) drawnSecond_ = positionMs_ / 1000;
    if (areas & kInfoArea) drawnKbps_ = kbps_;
    struct Box {
        unsigned area;
        int x, y, width, height;
    };
    const Box boxes[] = {{kTitleArea, kTitleX, kTitleY, kTitleRight - kTitleX, skingen::kGlyphCellHeight},
                         {kTimeArea, kTimeMinusX, kTimeY,
                          kTimeX + kTimeDigitOffsets[3] + skingen::kDigitWidth - kTimeMinusX, skingen::kDigitHeight},
                         {kInfoArea, kBitrateX, kInfoY, 15, skingen::kGlyphCellHeight},
                         {kInfoArea, kSampleRateX, kInfoY, 10, skingen::kGlyphCellHeight}};
    RgbImage frame = renderFrame();
    WindowDc dc(mainWindow_);
    int scale = doubleSize_ ? 2 : 1;
    int oldMode = SetStretchBltMode(dc.get(), COLORONCOLOR);
    for (const Box& box : boxes) {
        if (!(areas & box.area)) continue;
        // Exactly the box's pixels in their own DIB, so that the whole DIB is the source.
        std::vector<uint32_t> bgrx(static_cast<size_t>(box.width) * box.height);
        for (int row = 0; row < box.height; ++row)
            for (int column = 0; column < box.width; ++column) {
                uint32_t v = frame.pixels[static_cast<size_t>(box.y + row) * frame.width + box.x + column];
                bgrx[static_cast<size_t>(row) * box.width + column] =
                    ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
            }
        BITMAPINFO header = win32::topDownBitmapInfo(box.width, box.height);
        StretchDIBits(dc.get(), box.x * scale, box.y * scale, box.width * scale, box.height * scale, 0, 0, box.width,
                      box.height, bgrx.data(), &header, DIB_RGB_COLORS, SRCCOPY);
    }
    SetStretchBltMode(dc.get(), oldMode);
}

}  // namespace standin

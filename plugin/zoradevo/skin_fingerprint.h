// The skin fingerprint: an MD5 digest of a small rectangle of the host's main window
// as the screen shows it, taken at normal-size scale so that a skin gives the same
// fingerprint in normal and double size.
#ifndef GLYPHORA_PLUGIN_ZORADEVO_SKIN_FINGERPRINT_H
#define GLYPHORA_PLUGIN_ZORADEVO_SKIN_FINGERPRINT_H

#include <windows.h>

#include "plugin/display/display_state.h"

namespace zoradevo {

// Room for 32 hex digits and the terminator.
constexpr int kFingerprintText = 40;
constexpr int kFingerprintUnchanged = 0;
constexpr int kFingerprintChanged = 1;
// No fingerprint could be taken (an empty or inverted rectangle, no recorded window
// size, a drawing resource that could not be created): the text is emptied, so no
// skin is identified and the next fingerprint that succeeds counts as new.
constexpr int kFingerprintFailed = -1;

// Copies the whole main window (size as recorded in display.mainWindowRect), blacks out
// what lies outside its window region, scales the ZoraDevo rectangle into a bottom-up
// 24-bit DIB and digests its pixel memory into fingerprintText (at least 33 bytes).
// Returns kFingerprintChanged when the text differs from what it held, else
// kFingerprintUnchanged, or kFingerprintFailed.
int computeSkinFingerprint(HWND mainWindow, const display::DisplayState& display, char* fingerprintText);

// Whether the screen shows every pixel of the ZoraDevo rectangle that belongs to the
// window (its shape may leave some out): not when the window is minimised, covered in
// part or moved off the screens, where a fingerprint would digest something else.
bool fingerprintAreaVisible(HWND mainWindow, const display::DisplayState& display);

// True for 32 lower-case hex digits: a text that can name a database value.
bool isFingerprintText(const char* text);

}  // namespace zoradevo

#endif

// A long Japanese song title in Shift-JIS, as Winamp hands it to plug-ins: kanji, kana,
// full-width letters and brackets, and two characters (ソ, 表) whose second byte is a
// backslash. Used by the scrolling tests and the demo's scroll frames.
#ifndef GLYPHORA_TESTS_DISPLAY_JAPANESE_TITLE_H
#define GLYPHORA_TESTS_DISPLAY_JAPANESE_TITLE_H

namespace titletest {

// 月影オーケストラ - 港のソナタ（Ｅｘｔｅｎｄｅｄ Ｍｉｘ）～波止場の表通り～
inline constexpr char kLongJapaneseTitle[] =
    "\x8c\x8e\x89\x65\x83\x49\x81\x5b\x83\x50\x83\x58\x83\x67\x83\x89 - \x8d\x60\x82\xcc\x83\x5c\x83\x69\x83\x5e"
    "\x81\x69\x82\x64\x82\x98\x82\x94\x82\x85\x82\x8e\x82\x84\x82\x85\x82\x84 \x82\x6c\x82\x89\x82\x98\x81\x6a"
    "\x81\x60\x94\x67\x8e\x7e\x8f\xea\x82\xcc\x95\x5c\x92\xca\x82\xe8\x81\x60";

}  // namespace titletest

#endif

/*
 * Checks how a song title is built from the INFO fields of a RIFF file held in memory. Test tables
 * put files together from chunks, with true or false sizes, and build() runs the title builder on
 * them inside a buffer followed by guard bytes. A result of 0 means that no RMP3 or WAVE form was
 * found; 1 means that one was, even if it has no LIST and the host's title therefore stays. Later
 * tests shrink the buffer or enlarge the fields to check where text is cut. The tests share
 * constants only, so their order does not matter.
 */
#include "plugin/playlist/riff_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/shift_jis.h"
#include "tests/playlist/riff_builder.h"

using namespace riffgen;

namespace {

constexpr size_t kTitle = 2048;
// Written behind the title buffer and checked afterwards, so that an overrun of up to this many
// bytes shows up in the result instead of going unnoticed.
constexpr size_t kGuard = 16;
// The text in the buffer before each build. Finding it again afterwards shows that the builder
// wrote no title.
constexpr char kHostTitle[] = "3. song.rmp";

// The starting values keep a forgotten assignment visible: -1 is not a result that the tests
// expect, and guardIntact can only change from true to false.
struct Result {
    int returned = -1;
    std::string title;
    bool guardIntact = true;
};

// Runs the builder on `file` with a title buffer of `titleSize` bytes that holds the
// host's title, followed by guard bytes that must survive.
Result build(const std::string& file, const char* pattern, int number = 3, size_t titleSize = kTitle) {
    // Title area and guard are one allocation, so a small overrun lands in bytes that the test
    // owns and can inspect.
    std::vector<char> buffer(titleSize + kGuard, '\x5A');
    // Cuts the host's title when the buffer is small: a size of 4 holds "3. " and a size of 1 just
    // the terminator.
    snprintf(buffer.data(), titleSize, "%s", kHostTitle);
    playlist::MemoryRiffSource source(file.data(), file.size());
    Result r;
    r.returned = playlist::buildRiffInfoTitle(source, number, pattern, buffer.data(), titleSize);
    // strnlen stops at the end of the title area, so a missing NUL gives a length equal to
    // titleSize, which the next check reports, instead of running on into the guard.
    r.title.assign(buffer.data(), strnlen(buffer.data(), titleSize));
    EXPECT_LT(r.title.size(), titleSize) << "title not terminated inside its buffer";
    for (size_t i = titleSize; i < buffer.size(); ++i) r.guardIntact = r.guardIntact && buffer[i] == '\x5A';
    return r;
}

const Fields kArtistAndName = {{"IART", "Artist"}, {"INAM", "Name"}};

// Has no return value of its own, since both tables made of it expect 1.
struct TitleCase {
    const char* label;
    std::string file;
    const char* pattern;
    std::string expected;
};

std::vector<TitleCase> titleCases() {
    return {
        {"RMP3 with the default pattern", infoFile("RMP3", kArtistAndName), "IART - INAM", "3. Artist - Name"},
        {"WAVE like RMP3", infoFile("WAVE", kArtistAndName), "IART - INAM", "3. Artist - Name"},
        {"fields in any order", infoFile("RMP3", {{"INAM", "Name"}, {"IART", "Artist"}}), "IART - INAM",
         "3. Artist - Name"},
        {"adjacent ids", infoFile("RMP3", kArtistAndName), "INAMIART", "3. NameArtist"},
        {"a lone I at the end", infoFile("RMP3", kArtistAndName), "IART - I", "3. Artist - "},
        {"an I with two characters at the end", infoFile("RMP3", kArtistAndName), "IART - IN", "3. Artist - "},
        {"an empty pattern", infoFile("RMP3", kArtistAndName), "", "3. "},
        {"a pattern without ids", infoFile("RMP3", kArtistAndName), "no fields here", "3. no fields here"},
        {"a lower-case i is text", infoFile("RMP3", kArtistAndName), "title: INAM", "3. title: Name"},
        {"text around the fields", infoFile("RMP3", {{"IART", "A"}, {"IPRD", "P"}, {"ICRD", "1999"}}),
         "[IART] IPRD (ICRD)", "3. [A] P (1999)"},
        {"fields ending in spaces lose them", infoFile("RMP3", {{"IART", "Artist   "}, {"INAM", "Name  "}}),
         "IART - INAM", "3. Artist - Name"},
        {"the literal text before a field loses its trailing spaces too",
         infoFile("RMP3", {{"IART", ""}, {"INAM", "Name"}}), "INAM   IART", "3. Name"},
        {"an empty first field", infoFile("RMP3", {{"IART", ""}, {"INAM", "Name"}}), "IART - INAM", "3. - Name"},
        {"a first field of spaces", infoFile("RMP3", {{"IART", "   "}, {"INAM", "Name"}}), "IART - INAM", "3. - Name"},
        {"a missing field adds nothing and trims nothing", infoFile("RMP3", {{"INAM", "Name"}}), "IART - INAM",
         "3.  - Name"},
        {"a field of size 0 counts as missing", riff("RMP3", list("INFO", chunk("IART", "") + field("INAM", "Name"))),
         "IART - INAM", "3.  - Name"},
        {"a repeated field gives its first occurrence",
         infoFile("RMP3", {{"INAM", "First"}, {"IART", "Artist"}, {"INAM", "Second"}}), "INAM / INAM",
         "3. First / First"},
        {"data without its NUL loses its last byte", riff("RMP3", list("INFO", chunk("INAM", "Name"))), "INAM",
         "3. Nam"},
        {"a NUL inside the data ends the text", riff("RMP3", list("INFO", chunk("INAM", std::string("Na\0me\0", 6)))),
         "INAM", "3. Na"},
        {"odd sizes are padded", infoFile("RMP3", {{"IART", "Odd!"}, {"INAM", "Even!"}}), "IART - INAM",
         "3. Odd! - Even!"},
        {"other chunks before the LIST",
         riff("WAVE", chunk("fmt ", std::string(16, 'f')) + chunk("fact", "xyz") + chunk("data", std::string(9, 'd')) +
                          infoList(kArtistAndName)),
         "IART - INAM", "3. Artist - Name"},
        {"the first LIST is used whatever its type",
         riff("RMP3", list("adtl", chunk("labl", "x")) + infoList(kArtistAndName)), "IART - INAM", "3.  - "},
        {"RMP3 is preferred to an earlier WAVE",
         infoFile("WAVE", {{"INAM", "Wave"}}) + infoFile("RMP3", {{"INAM", "Rmp3"}}), "INAM", "3. Rmp3"},
        {"a WAVE after another form", riff("AVI ", chunk("junk", "abcd")) + infoFile("WAVE", {{"INAM", "Wave"}}),
         "INAM", "3. Wave"},
        {"an id with a NUL-padded tail matches such a chunk",
         riff("RMP3", list("INFO", chunk(std::string("IN\0\0", 4), std::string("odd\0", 4)))), "IN", "3. odd"},
        {"Shift-JIS text with 'I' as second byte stays text", infoFile("RMP3", kArtistAndName),
         "IART\x81\x49INAM\x83\x49", "3. Artist\x81\x49Name\x83\x49"},
        {"Shift-JIS fields", infoFile("RMP3", {{"INAM", "\x89\xB9\x8A\x79"}}), "INAM", "3. \x89\xB9\x8A\x79"},
        {"a field cut by its last byte drops the half character",
         riff("RMP3", list("INFO", chunk("INAM", "ab\x89\xB9"))), "INAM - x", "3. ab - x"},
        {"a space as second byte of a double-byte character stays", infoFile("RMP3", {{"IART", "Art\x99 "}}), "IART",
         "3. Art\x99 "},
        {"a lone lead byte at the pattern end is dropped", infoFile("RMP3", kArtistAndName), "INAM\x89", "3. Name"},
    };
}

TEST(RiffInfoTitle, BuildsTheTitleFromThePattern) {
    for (const TitleCase& c : titleCases()) {
        Result r = build(c.file, c.pattern);
        EXPECT_EQ(r.returned, 1) << c.label;
        EXPECT_EQ(r.title, c.expected) << c.label;
        EXPECT_TRUE(r.guardIntact) << c.label;
    }
}

TEST(RiffInfoTitle, TheNumberPrefixFollowsTheNumber) {
    // One, two and five digits, so the prefix is shown not to have a fixed width.
    for (int number : {1, 12, 10000}) {
        EXPECT_EQ(build(infoFile("RMP3", kArtistAndName), "INAM", number).title, std::to_string(number) + ". Name");
    }
}

// Needs no expected title because that is kHostTitle throughout; only the return value differs
// between cases.
struct KeepCase {
    const char* label;
    std::string file;
    int returned;
};

TEST(RiffInfoTitle, KeepsTheHostTitleWithoutAnInfoList) {
    // The cases with 0 have no complete RMP3 or WAVE form at the top level of the file. Those with
    // 1 have the form but no LIST inside it: a RIFF that claims 4 bytes ends right after "RMP3",
    // so the INFO list behind it lies outside. The last case shows that an RMP3 form, once found,
    // is final even when a later WAVE has the fields.
    std::vector<KeepCase> cases = {
        {"plain MPEG file", plainMpeg(), 0},
        {"empty file", "", 0},
        {"another RIFF form", riff("AVI ", list("INFO", field("INAM", "x"))), 0},
        {"a RIFF header without its form", "RIFF" + le32(4), 0},
        {"a RIFF header with half a form", "RIFF" + le32(4) + "RM", 0},
        {"an INFO list outside any RIFF", list("INFO", field("INAM", "x")), 0},
        {"RMP3 without a LIST", riff("RMP3", chunk("data", "abcd")), 1},
        {"a LIST beyond the RIFF's size", chunkClaiming("RIFF", 4, "RMP3") + infoList(kArtistAndName), 1},
        {"RMP3 with nothing after the form", riff("RMP3", ""), 1},
        {"RMP3 without a LIST does not fall back on WAVE",
         riff("RMP3", chunk("data", "ab")) + infoFile("WAVE", kArtistAndName), 1},
    };
    for (const KeepCase& c : cases) {
        Result r = build(c.file, "IART - INAM");
        EXPECT_EQ(r.returned, c.returned) << c.label;
        EXPECT_EQ(r.title, kHostTitle) << c.label;
        EXPECT_TRUE(r.guardIntact) << c.label;
    }
}

TEST(RiffInfoTitle, UntrustedSizesNeitherOverrunNorStopTheTitle) {
    // 14 bytes in all: an 8-byte header, the text with its NUL and one pad byte, because 5 is odd.
    const std::string name = field("INAM", "Name");
    // The last three cases count bytes. A LIST size of 8 leaves 4 after the type and a size of 10
    // leaves 6, both less than the 8 bytes of a field header, so the field is not seen. A size of
    // 14 leaves 10, enough for the header, and the field is then read in full although it ends
    // past the LIST. An odd field without its pad byte makes the search for the next one start a
    // byte late, so INAM is not recognised.
    std::vector<TitleCase> cases = {
        {"RIFF size past the end of the file", chunkClaiming("RIFF", 0xFFFFFFF0u, "RMP3" + infoList(kArtistAndName)),
         "IART - INAM", "3. Artist - Name"},
        {"LIST size past the end of the file",
         riff("RMP3", chunkClaiming("LIST", 0x7FFFFFFFu, "INFO" + field("IART", "Artist") + name)), "IART - INAM",
         "3. Artist - Name"},
        {"a field whose size passes the end of the file adds nothing",
         riff("RMP3", list("INFO", name + chunkClaiming("IART", 5000, "Artist"))), "IART - INAM", "3.  - Name"},
        {"a field claiming 4 GiB hides what follows it",
         riff("RMP3", list("INFO", chunkClaiming("ICMT", 0xFFFFFFFFu, "x", false) + name)), "INAM ICMT", "3.  "},
        {"an odd field without its pad byte hides the next field",
         riff("RMP3", list("INFO", chunk("IART", std::string("Odd\0x", 5), false) + name)), "IART - INAM", "3. Odd - "},
        {"a LIST of size 0", riff("RMP3", chunk("LIST", "")), "IART - INAM", "3.  - "},
        {"a LIST too small for its type", riff("RMP3", chunk("LIST", "IN")), "IART - INAM", "3.  - "},
        {"a LIST header at the very end of the file", "RIFF" + le32(12) + "RMP3" + "LIST" + le32(64), "IART - INAM",
         "3.  - "},
        {"a LIST shorter than its first field", riff("RMP3", chunkClaiming("LIST", 8, "INFO" + field("INAM", "Name"))),
         "INAM", "3. "},
        {"a field header cut by the LIST's end",
         riff("RMP3", chunkClaiming("LIST", 10, "INFO" + field("INAM", "Name"))), "INAM", "3. "},
        {"a field that ends past its LIST still counts",
         riff("RMP3", chunkClaiming("LIST", 14, "INFO" + field("INAM", "Name"))), "INAM", "3. Name"},
    };
    for (const TitleCase& c : cases) {
        Result r = build(c.file, c.pattern);
        // A false size may cost some or all of the fields, but the form was found and a LIST
        // header is there, so the title is still rebuilt.
        EXPECT_EQ(r.returned, 1) << c.label;
        EXPECT_EQ(r.title, c.expected) << c.label;
        EXPECT_TRUE(r.guardIntact) << c.label;
    }
}

TEST(RiffInfoTitle, AFieldLargerThanTheBufferGivesItsFirst2047Bytes) {
    std::string big(5000, 'a');
    std::string file = infoFile("RMP3", {{"ICMT", big}, {"INAM", "Name"}});
    // The title buffer is made far larger than the field limit, so the cut at 2047 bytes can only
    // come from reading the field. The name behind it shows that the rest of the 5000 bytes is
    // skipped, not taken for the next chunk.
    Result r = build(file, "ICMT|INAM", 3, 8192);
    EXPECT_EQ(r.title, "3. " + std::string(2047, 'a') + "|Name");
    EXPECT_TRUE(r.guardIntact);
}

TEST(RiffInfoTitle, AFieldOfExactlyTheBufferSizeKeepsAllItsText) {
    std::string file = infoFile("RMP3", {{"ICMT", std::string(2047, 'b')}});
    // 2047 letters and their NUL make exactly 2048 bytes, the largest field that loses no text.
    EXPECT_EQ(build(file, "ICMT", 3, 8192).title, "3. " + std::string(2047, 'b'));
}

TEST(RiffInfoTitle, ATitleGrowingPastItsBufferIsCutAndTheBuildGoesOn) {
    // Double-byte text everywhere, so that every cut lands next to a character boundary.
    std::string jp;
    // 1400 bytes per copy, so the three copies in the pattern overflow even the largest buffer
    // tried below.
    for (int i = 0; i < 700; ++i) jp += "\x82\xA0";
    // The field of spaces adds a trim after the title is already full, next to text that was cut.
    std::string file = infoFile("RMP3", {{"ICMT", jp}, {"INAM", "Name"}, {"ISPC", "      "}});
    // 2048 and 2047 differ by one byte, so the cut falls on both odd and even offsets. With 2048,
    // 2047 bytes are usable: the prefix, the first copy and a space take 1404, and the remaining
    // 643 hold 321 whole characters, giving 2046. A size of 4 has room for the prefix alone and a
    // size of 1 for nothing but the NUL.
    for (size_t size :
         {kTitle, static_cast<size_t>(2047), static_cast<size_t>(33), static_cast<size_t>(4), static_cast<size_t>(1)}) {
        Result r = build(file, "ICMT ICMT ICMT ISPC INAM", 3, size);
        EXPECT_EQ(r.returned, 1) << size;
        EXPECT_TRUE(r.guardIntact) << size;
        EXPECT_LT(r.title.size(), size) << size;
        // The longest prefix made of whole characters must be the entire title; it would be
        // shorter if a lead byte stood alone at the end.
        EXPECT_EQ(text::prefixLength(r.title.data(), r.title.size(), r.title.size()), r.title.size())
            << "a double-byte character was split, size " << size;
    }
    // The full-size title is filled up to its last character.
    EXPECT_GE(build(file, "ICMT ICMT ICMT ISPC INAM", 3, kTitle).title.size(), kTitle - 2);
}

TEST(RiffInfoTitle, TrimmingAfterACutMakesRoomForLaterText) {
    // The comment fills the title up to its last byte with spaces; the trim after it
    // frees them again, so the name that follows still appears.
    std::string file = infoFile("RMP3", {{"ICMT", std::string(20, 'c') + std::string(40, ' ')}, {"INAM", "Name"}});
    // 31 bytes are usable: 3 for the prefix, 20 letters and 8 of the 40 spaces fill them. The trim
    // goes back to 23, and "|Name" then brings the title to 28.
    Result r = build(file, "ICMT|INAM", 3, 32);
    EXPECT_EQ(r.title, "3. " + std::string(20, 'c') + "|Name");
}

}  // namespace

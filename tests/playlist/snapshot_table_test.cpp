/*
 * These tests fix how a playlist file becomes a numbered table of paths and how a song number
 * finds its path there. One table of cases feeds both loadFromBytes and load, so reading from
 * memory and from disk must give the same entries. The look-up tests then go from a number,
 * counted from 1, through pathForNumber into a caller's buffer. The reload tests load twice into
 * one snapshot to show what survives and what is replaced. The last test covers the number taken
 * from the front of a window title.
 */
#include "plugin/playlist/snapshot_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

using playlist::PlaylistSnapshot;

namespace {

using Entries = std::vector<std::optional<std::string>>;

// A null entry becomes nullopt, so it stays distinct from a stored empty string; building a
// std::string from a null pointer would be undefined behaviour.
Entries entriesOf(const PlaylistSnapshot& snapshot) {
    Entries out;
    for (int i = 0; i < snapshot.count(); ++i) {
        const char* e = snapshot.entry(i);
        out.push_back(e ? std::optional<std::string>(e) : std::nullopt);
    }
    return out;
}

std::string repeat(char c, size_t n) { return std::string(n, c); }

struct LoadCase {
    const char* label;
    std::string file;
    int capacity;
    Entries expected;
};

// Files with a NUL inside are built with an explicit length, because a plain literal would stop at
// the NUL: "on\0e\ntwo\n" is 9 bytes. In the Shift-JIS case the trail byte 0x5C has the same value
// as a backslash, so the bytes must be kept without interpreting them.
std::vector<LoadCase> loadCases() {
    // One read yields at most 259 characters, line end included. A line of 258 plus its LF just
    // fits, while a line of 259 fills the read and leaves the LF to the next one, which stores an
    // empty entry.
    const std::string a259 = repeat('a', 259);
    // 300 characters split into 259 and 41; the second read still has room for the LF, so no empty
    // entry follows.
    const std::string b300 = repeat('b', 300);
    // A '#' marks a comment only where a line begins. After 259 characters of a path the next read
    // may start with '#' and is still stored, while the later pieces of a long comment are dropped
    // although they do not start with '#'. Deciding by the first character of each read alone
    // would fail both cases.
    return {
        {"three lines",
         "C:\\m\\one.mp3\nC:\\m\\two.mp3\nC:\\m\\three.mp3\n",
         100,
         {"C:\\m\\one.mp3", "C:\\m\\two.mp3", "C:\\m\\three.mp3"}},
        {"last line without a line end", "one\ntwo\nthree", 100, {"one", "two", "three"}},
        {"empty file", "", 100, {}},
        {"a line holding only a line end is stored empty", "one\n\nthree\n", 100, {"one", "", "three"}},
        {"CR LF arrives as LF", "one\r\ntwo\r\n", 100, {"one", "two"}},
        {"a lone CR stays", "o\rne\ntwo\r", 100, {"o\rne", "two\r"}},
        {"CR CR LF keeps one CR", "one\r\r\ntwo\n", 100, {"one\r", "two"}},
        {"Ctrl-Z ends the file", "one\ntw\x1Ao\nthree\n", 100, {"one", "tw"}},
        {"Ctrl-Z at a line start", "one\n\x1Atwo\n", 100, {"one"}},
        {"a NUL ends the text of its line", std::string("on\0e\ntwo\n", 9), 100, {"on", "two"}},
        {"a NUL at a line start leaves the entry empty",
         std::string("one\n\0two\nthree\n", 15),
         100,
         {"one", std::nullopt, "three"}},
        {"a 300-character line takes two entries",
         "first\n" + b300 + "\nlast\n",
         100,
         {"first", repeat('b', 259), repeat('b', 41), "last"}},
        {"a 259-character line leaves its line end to the next read", a259 + "\nnext\n", 100, {a259, "", "next"}},
        {"a 258-character line with CR LF fits one read",
         repeat('c', 258) + "\r\nnext\n",
         100,
         {repeat('c', 258), "next"}},
        {"a 259-character line with CR LF", a259 + "\r\nnext\n", 100, {a259, "", "next"}},
        {"a 258-character line ending in a lone CR", repeat('d', 258) + "\rx\n", 100, {repeat('d', 258) + "\r", "x"}},
        {"a 600-character line takes three entries",
         repeat('e', 600),
         100,
         {repeat('e', 259), repeat('e', 259), repeat('e', 82)}},
        {"the table limit keeps the first lines", "1\n2\n3\n4\n5\n", 3, {"1", "2", "3"}},
        {"a table of one", "1\n2\n", 1, {"1"}},
        {"a table of none", "1\n2\n", 0, {}},
        {"extended M3U: comment lines are no entries",
         "#EXTM3U\r\n#EXTINF:200,Alpha\r\nC:\\a.mp3\r\nC:\\b.mp3\r\n#EXTINF:-1,Gamma\r\nC:\\c.mp3\r\n",
         100,
         {"C:\\a.mp3", "C:\\b.mp3", "C:\\c.mp3"}},
        {"a comment longer than one read is skipped whole", "#EXTINF:1," + b300 + "\none\n#\ntwo", 100, {"one", "two"}},
        {"a '#' that continues a long path line is not a comment", a259 + "#x\nnext\n", 100, {a259, "#x", "next"}},
        {"comments do not count against the table limit",
         "#EXTM3U\n#EXTINF:1,A\n1\n#EXTINF:2,B\n2\n3\n",
         2,
         {"1", "2"}},
        {"Shift-JIS paths pass unchanged",
         "C:\\\x89\xB9\x8A\x79\\\x83\x5C\x83\x93\x83\x4F.mp3\n",
         10,
         {"C:\\\x89\xB9\x8A\x79\\\x83\x5C\x83\x93\x83\x4F.mp3"}},
    };
}

TEST(PlaylistSnapshotLoad, ReadsLikeTextModeFgetsAtEveryBlockSize) {
    for (const LoadCase& c : loadCases()) {
        // The block size must not change the result. Blocks of 1 to 3 bytes part CR from LF and
        // cut lines in many places, and 258 and 260 lie on either side of the 259-character read.
        for (size_t block :
             {static_cast<size_t>(1), static_cast<size_t>(2), static_cast<size_t>(3), static_cast<size_t>(7),
              static_cast<size_t>(258), static_cast<size_t>(260), playlist::TextModeLines::kDefaultBlock}) {
            PlaylistSnapshot snapshot(c.capacity);
            snapshot.loadFromBytes(c.file.data(), c.file.size(), block);
            EXPECT_EQ(entriesOf(snapshot), c.expected) << c.label << ", block " << block;
            EXPECT_EQ(snapshot.count(), static_cast<int>(c.expected.size())) << c.label << ", block " << block;
        }
    }
}

TEST(PlaylistSnapshotLoad, ReadsTheFileOnDisk) {
    TempDir dir;
    for (const LoadCase& c : loadCases()) {
        PlaylistSnapshot snapshot(c.capacity);
        // TempDir::write opens the file in binary mode, so CR, Ctrl-Z and NUL reach the disk
        // unchanged and any translation seen here is the loader's.
        EXPECT_EQ(snapshot.load(dir.write("list.m3u", c.file).c_str()), 1) << c.label;
        EXPECT_EQ(entriesOf(snapshot), c.expected) << c.label;
    }
}

TEST(PlaylistSnapshotLoad, NegativeCapacityGivesAnEmptyTable) {
    PlaylistSnapshot snapshot(-5);
    snapshot.loadFromBytes("a\nb\n", 4);
    EXPECT_EQ(snapshot.capacity(), 0);
    EXPECT_EQ(snapshot.count(), 0);
}

// A default-constructed snapshot has room for nothing, so a load before reset stores no lines.
// Reset also drops the entries held so far, after which entry(0) is null.
TEST(PlaylistSnapshotLoad, ResetEmptiesTheTableAndSetsItsSize) {
    PlaylistSnapshot snapshot;
    EXPECT_EQ(snapshot.capacity(), 0);
    snapshot.loadFromBytes("a\nb\n", 4);
    EXPECT_EQ(snapshot.count(), 0);
    snapshot.reset(1);
    snapshot.loadFromBytes("a\nb\n", 4);
    EXPECT_EQ(entriesOf(snapshot), Entries({"a"}));
    snapshot.reset(10);
    EXPECT_EQ(snapshot.count(), 0);
    EXPECT_EQ(snapshot.entry(0), nullptr);
    snapshot.loadFromBytes("a\nb\n", 4);
    EXPECT_EQ(entriesOf(snapshot), Entries({"a", "b"}));
}

// The CR LF ends mean that the paths expected by the look-up tests also depend on the CR being
// removed.
std::string numbered(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "C:\\Music\\song" + std::to_string(i) + ".mp3\r\n";
    return s;
}

// The non-zero fill keeps stray zeros from hiding a missing terminator. The NUL in front makes a
// look-up that writes nothing come back as an empty string.
std::string pathFor(const PlaylistSnapshot& snapshot, int number, int* result) {
    char buffer[260];
    memset(buffer, 0x5A, sizeof buffer);
    buffer[0] = '\0';
    *result = snapshot.pathForNumber(number, buffer, sizeof buffer);
    return buffer;
}

TEST(PlaylistSnapshotLookUp, NumbersOneToNFindTheirPaths) {
    const int n = 5;
    PlaylistSnapshot snapshot(10000);
    std::string file = numbered(n);
    snapshot.loadFromBytes(file.data(), file.size());
    ASSERT_EQ(snapshot.count(), n);
    for (int number = 1; number <= n; ++number) {
        int result = -1;
        std::string path = pathFor(snapshot, number, &result);
        EXPECT_EQ(result, number);
        EXPECT_EQ(path, "C:\\Music\\song" + std::to_string(number) + ".mp3");
    }
    // Both neighbours of the valid range 1 to 5 are tried. INT_MIN matters because subtracting 1
    // before the range check would overflow.
    for (int number : {0, n + 1, -1, INT_MAX, INT_MIN}) {
        int result = -1;
        EXPECT_EQ(pathFor(snapshot, number, &result), "") << number;
        EXPECT_EQ(result, 0) << number;
    }
}

// The middle line has 3 + 290 + 4 = 297 characters. Entry 2 takes 259 of them ("C:\\" and 256 x),
// entry 3 the remaining 38, so the file's third line answers to number 4.
TEST(PlaylistSnapshotLookUp, ALongLineShiftsTheLaterNumbersByOne) {
    PlaylistSnapshot snapshot(100);
    std::string file = "C:\\a.mp3\nC:\\" + repeat('x', 290) + ".mp3\nC:\\c.mp3\n";
    snapshot.loadFromBytes(file.data(), file.size());
    int result = 0;
    EXPECT_EQ(pathFor(snapshot, 2, &result), "C:\\" + repeat('x', 256));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(pathFor(snapshot, 3, &result), repeat('x', 34) + ".mp3");
    EXPECT_EQ(pathFor(snapshot, 4, &result), "C:\\c.mp3");
    EXPECT_EQ(result, 4);
}

// Number 2 lies within the count, but its line starts with a NUL and its entry is null, so the
// range check alone is not enough.
TEST(PlaylistSnapshotLookUp, AnEmptyEntryFindsNothing) {
    PlaylistSnapshot snapshot(100);
    std::string file("one\n\0two\n", 9);
    snapshot.loadFromBytes(file.data(), file.size());
    int result = -1;
    pathFor(snapshot, 2, &result);
    EXPECT_EQ(result, 0);
}

TEST(PlaylistSnapshotLookUp, TheLimitStoresOnlyTheFirstEntries) {
    PlaylistSnapshot snapshot(3);
    std::string file = numbered(8);
    snapshot.loadFromBytes(file.data(), file.size());
    EXPECT_EQ(snapshot.count(), 3);
    int result = -1;
    EXPECT_EQ(pathFor(snapshot, 3, &result), "C:\\Music\\song3.mp3");
    pathFor(snapshot, 4, &result);
    EXPECT_EQ(result, 0);
}

// The look-up is told of 16 bytes, and the 4 behind them serve as guards. A path of 250 characters
// is cut to 15 plus the terminator, and the result is still the number, not 0.
TEST(PlaylistSnapshotLookUp, TheBufferIsNeverOverrun) {
    PlaylistSnapshot snapshot(10);
    std::string file = repeat('p', 250) + "\n";
    snapshot.loadFromBytes(file.data(), file.size());
    char buffer[16 + 4];
    memset(buffer, 0x5A, sizeof buffer);
    EXPECT_EQ(snapshot.pathForNumber(1, buffer, 16), 1);
    EXPECT_EQ(std::string(buffer), repeat('p', 15));
    for (size_t i = 16; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x5A) << i;
}

// A failed load returns 0 and must leave the table alone, so the old entries may not be cleared
// before the file has been opened.
TEST(PlaylistSnapshotReload, AMissingFileKeepsTheOldSnapshot) {
    TempDir dir;
    PlaylistSnapshot snapshot(100);
    ASSERT_EQ(snapshot.load(dir.write("list.m3u", numbered(4)).c_str()), 1);
    EXPECT_EQ(snapshot.load(dir.file("missing.m3u").c_str()), 0);
    EXPECT_EQ(snapshot.count(), 4);
    int result = 0;
    EXPECT_EQ(pathFor(snapshot, 4, &result), "C:\\Music\\song4.mp3");
    EXPECT_EQ(result, 4);
}

// A second load replaces the table instead of adding to it: number 2 was valid among six entries
// and must be refused once the count is 1.
TEST(PlaylistSnapshotReload, AShorterPlaylistHidesTheEntriesBeyondIt) {
    PlaylistSnapshot snapshot(100);
    std::string longer = numbered(6), shorter = "C:\\new.mp3\n";
    snapshot.loadFromBytes(longer.data(), longer.size());
    snapshot.loadFromBytes(shorter.data(), shorter.size());
    EXPECT_EQ(snapshot.count(), 1);
    int result = -1;
    EXPECT_EQ(pathFor(snapshot, 1, &result), "C:\\new.mp3");
    pathFor(snapshot, 2, &result);
    EXPECT_EQ(result, 0);
}

TEST(PlaylistSnapshotReload, ALongerPlaylistMakesNewNumbersResolvable) {
    PlaylistSnapshot snapshot(100);
    std::string before = numbered(2), after = numbered(5);
    snapshot.loadFromBytes(before.data(), before.size());
    int result = -1;
    pathFor(snapshot, 5, &result);
    EXPECT_EQ(result, 0);
    snapshot.loadFromBytes(after.data(), after.size());
    EXPECT_EQ(pathFor(snapshot, 5, &result), "C:\\Music\\song5.mp3");
    EXPECT_EQ(result, 5);
}

// Leading blanks, a tab and a sign are accepted, and values beyond int are clamped to its limits.
// No full stop is required, as "2Pac - Song" gives 2. A title without a leading number gives 0,
// which pathForNumber refuses just as it does negative numbers.
TEST(PlaylistNumberFromTitle, TakesTheNumberBeforeTheFirstFullStop) {
    struct Case {
        const char* title;
        int number;
    } cases[] = {
        {"12. Artist - Name - Winamp", 12},
        {"3. Artist - Name", 3},
        {"Artist - Name - Winamp", 0},
        {"", 0},
        {". 5", 0},
        {"  7. leading blanks", 7},
        {"\t8. a tab", 8},
        {"+4. a sign", 4},
        {"-3. a negative number", -3},
        {"007. zeros", 7},
        {"2Pac - Song", 2},
        {"1.5 Degrees", 1},
        {"99999999999999. beyond the int range", INT_MAX},
        {"-99999999999999. beyond the int range", INT_MIN},
        {"\x83\x5C\x83\x93\x83\x4F. Shift-JIS", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(playlist::playlistNumberFromTitle(c.title), c.number) << c.title;
}

}  // namespace

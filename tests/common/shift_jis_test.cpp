// Every bounded copy of Shift-JIS text follows one rule; each case goes through each
// entry point (copy, append to a NUL-terminated text, append counted bytes, prefix
// length) and must give the same bytes, with nothing written past the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/text/shift_jis.h"

namespace {

struct Case {
    const char* label;
    std::string before;  // already in the buffer
    std::string text;    // to copy or append
    size_t size;         // the buffer, with its terminator
    std::string expected;
};

const Case kCases[] = {
    {"ASCII that fits", "", "abc", 8, "abc"},
    {"ASCII cut to the buffer", "", "abcdef", 4, "abc"},
    {"kana that fit", "", "\x82\xA0\x82\xA2", 5, "\x82\xA0\x82\xA2"},
    {"a cut between two kana", "", "\x82\xA0\x82\xA2", 4, "\x82\xA0"},
    {"a pair that does not fit whole is left out", "", "a\x82\xA0", 3, "a"},
    {"a pair that does not fit at all", "", "\x82\xA0", 2, ""},
    {"lead bytes from the second range", "", "\xE0\x40\xFC\xFC", 5, "\xE0\x40\xFC\xFC"},
    {"half-width katakana are single bytes", "", "\xA1\xB1\xDF", 3, "\xA1\xB1"},
    {"0x80, 0xA0 and 0xFD-0xFF are single bytes", "", "\x80\xA0\xFD\xFE\xFF", 4, "\x80\xA0\xFD"},
    {"a trail byte that looks like a backslash stays with its lead", "", "\x83\x5C\x83\x5C", 4, "\x83\x5C"},
    {"a trail byte that looks like 'I' stays with its lead", "", "\x82\x49I", 4, "\x82\x49I"},
    {"a broken pair (lead and space) is one character", "", "\x81 x", 3, "\x81 "},
    {"a broken pair is never split", "", "a\x81 ", 3, "a"},
    {"a lone lead byte at the end is dropped", "", "ab\x89", 8, "ab"},
    {"the text ends at its NUL", "", std::string("ab\0cd", 5), 8, "ab"},
    {"a lead byte before the NUL is dropped", "", std::string("a\x82\0\xA0", 4), 8, "a"},
    {"a buffer of one byte takes the terminator only", "", "abc", 1, ""},
    {"nothing fits in no buffer", "", "abc", 0, ""},
    {"an append cut to the buffer", "ab", "cdef", 6, "abcde"},
    {"an append whose pair does not fit", "ab", "\x82\xA0", 4, "ab"},
    {"an append to a full buffer", "abc", "d", 4, "abc"},
    {"an append after kana", "\x82\xA0", "\x82\xA2\x82\xA4", 6, "\x82\xA0\x82\xA2"},
};

constexpr char kGuard = '#';
constexpr size_t kBuffer = 32;

// A buffer poisoned with guard bytes, holding `before` when it has room for it.
struct Buffer {
    char bytes[kBuffer];
    explicit Buffer(const Case& c) {
        memset(bytes, kGuard, sizeof bytes);
        if (c.size > 0) memcpy(bytes, c.before.c_str(), c.before.size() + 1);
    }
    // The text left in the buffer and whether every byte past it kept its guard.
    std::string text(const Case& c) const { return c.size > 0 ? std::string(bytes) : std::string(); }
    bool guardIntact(const Case& c) const {
        for (size_t i = c.size; i < sizeof bytes; ++i)
            if (bytes[i] != kGuard) return false;
        return true;
    }
};

TEST(ShiftJisText, EveryCutFollowsTheOneRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        {
            Buffer b(c);
            EXPECT_EQ(c.expected.size(),
                      text::appendBytes(b.bytes, c.size, c.before.size(), c.text.data(), c.text.size()));
            EXPECT_EQ(c.expected, b.text(c));
            EXPECT_TRUE(b.guardIntact(c));
        }
        {
            Buffer b(c);
            EXPECT_EQ(c.expected.size(), text::appendBounded(b.bytes, c.size, c.text.c_str()));
            EXPECT_EQ(c.expected, b.text(c));
            EXPECT_TRUE(b.guardIntact(c));
        }
        if (!c.before.empty()) continue;
        {
            Buffer b(c);
            EXPECT_EQ(c.expected.size(), text::copyBounded(b.bytes, c.size, c.text.c_str()));
            EXPECT_EQ(c.expected, b.text(c));
            EXPECT_TRUE(b.guardIntact(c));
        }
        if (c.size > 0) {
            EXPECT_EQ(c.expected.size(), text::prefixLength(c.text.data(), c.text.size(), c.size - 1));
            EXPECT_EQ(c.expected.size(), text::characterBoundary(c.text.c_str(), c.size - 1));
        }
    }
}

}  // namespace

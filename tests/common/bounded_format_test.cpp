// The one formatting wrapper: the buffer always ends in a terminator, and a text that
// does not fit is reported, with guard bytes after the buffer left alone.
#include <gtest/gtest.h>

#include <cstring>

#include "common/text/bounded_format.h"

namespace {

struct Case {
    const char* label;
    size_t size;  // the buffer, with its terminator
    int number;
    const char* expected;
    bool fits;
};

const Case kCases[] = {
    {"room to spare", 16, 42, "<42>", true},
    {"exactly the text and its terminator", 5, 42, "<42>", true},
    {"the text without room for its terminator", 4, 42, "<42", false},
    {"cut short", 3, 42, "<4", false},
    {"room for the terminator only", 1, 42, "", false},
};

TEST(BoundedFormatTest, AlwaysTerminatesAndReportsTheCut) {
    for (const Case& c : kCases) {
        char buffer[32];
        memset(buffer, 0x5A, sizeof buffer);
        EXPECT_EQ(c.fits, text::formatInto(buffer, c.size, "<%d>", c.number)) << c.label;
        EXPECT_STREQ(c.expected, buffer) << c.label;
        for (size_t i = c.size; i < sizeof buffer; ++i) ASSERT_EQ(0x5A, buffer[i]) << c.label << " at " << i;
    }
}

TEST(BoundedFormatTest, AnEmptyBufferIsACut) {
    char guard = 0x5A;
    EXPECT_FALSE(text::formatInto(&guard, 0, "%s", "x"));
    EXPECT_EQ(0x5A, guard);
}

}  // namespace

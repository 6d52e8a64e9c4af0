// The registry key's one rule for typed values: which stored numbers and texts a read
// takes, and what each write leaves in the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/win32/registry.h"

namespace {

// Tests a registry key wrapper against a real scratch key under HKEY_CURRENT_USER. SetUp deletes
// and recreates that key through writer, so a test starts without old values. Data goes in as raw
// bytes through store or through the wrapper's own writes, and comes back through the wrapper's
// reads. Output variables are filled beforehand (7, "kept", 'Z'), so a refused read must both
// return false and leave them as they were.
const char* kScratch = "Software\\Kestovan\\Registry Test";

class Win32Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears values left by a run that stopped before TearDown. The result is ignored because
        // the key is normally absent.
        RegDeleteKeyA(HKEY_CURRENT_USER, kScratch);
        ASSERT_TRUE(writer.openForWriting(HKEY_CURRENT_USER, kScratch));
    }
    void TearDown() override {
        // The handle is closed first: Windows keeps a deleted key until its last handle is closed.
        writer.reset();
        RegDeleteKeyA(HKEY_CURRENT_USER, kScratch);
    }
    // Exactly `bytes` as the data; the byte after them is not null.
    void store(DWORD type, const std::string& bytes) {
        // A std::string is followed by a null, and NT may count such a null into the value: the
        // six bytes of "Gothic" would be stored as seven. The X stops that and is not part of the
        // size passed.
        std::string guarded = bytes + 'X';
        RegSetValueExA(writer.get(), "value", 0, type, reinterpret_cast<const BYTE*>(guarded.data()),
                       static_cast<DWORD>(bytes.size()));
    }

    win32::RegKey writer;
};

TEST_F(Win32Registry, ReadingNeverCreatesTheKey) {
    writer.reset();
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratch);
    win32::RegKey reader;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, reader.openForReading(HKEY_CURRENT_USER, kScratch));
    EXPECT_FALSE(reader);
    // Asked twice, because a first open that created the key would make this one succeed.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, reader.openForReading(HKEY_CURRENT_USER, kScratch));
    int32_t number = 7;
    char text[8] = "kept";
    EXPECT_FALSE(reader.readDword("value", &number));
    EXPECT_FALSE(reader.readString("value", text, sizeof text));
    EXPECT_EQ(7, number);
    EXPECT_STREQ("kept", text);
}

TEST_F(Win32Registry, ANumberIsAFourByteDword) {
    struct Case {
        const char* label;
        DWORD type;
        std::string bytes;
        bool taken;
        // What the variable holds afterwards: the stored number, or its starting 7 after a
        // refusal.
        int32_t number;
    };
    // Lengths are given because the bytes contain nulls. The first row is little-endian
    // 0xFFFFFFFE, which is -2 as a signed number.
    const Case cases[] = {
        {"four bytes", REG_DWORD, std::string("\xfe\xff\xff\xff", 4), true, -2},
        {"two bytes", REG_DWORD, std::string("\x05\x00", 2), false, 7},
        {"eight bytes", REG_DWORD, std::string(8, '\x01'), false, 7},
        {"a text", REG_SZ, std::string("5\0", 2), false, 7},
        {"binary", REG_BINARY, std::string("\x05\x00\x00\x00", 4), false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store(c.type, c.bytes);
        win32::RegKey reader;
        ASSERT_EQ(ERROR_SUCCESS, reader.openForReading(HKEY_CURRENT_USER, kScratch));
        int32_t number = 7;
        EXPECT_EQ(c.taken, reader.readDword("value", &number));
        EXPECT_EQ(c.number, number);
    }
}

TEST_F(Win32Registry, ATextFitsTheStoredLimitAndTheBufferWithItsTerminator) {
    struct Case {
        const char* label;
        DWORD type;
        std::string bytes;
        size_t textBytes;
        // Limit on the stored bytes, separate from the size of the buffer.
        DWORD mostStored;
        const char* text;  // null: absent
    };
    const std::string nine(9, 'n');
    // Nine letters and a null fill a buffer of 10; ten letters need 11 and are refused. Padding
    // does not count against the buffer: 12 stored bytes holding "ab" need only 3. It does count
    // against the stored limit, so 10 bytes fail a limit of 9. MAX_PATH holds even when the caller
    // allows 1000.
    const Case cases[] = {
        {"with terminator", REG_SZ, std::string("Gothic\0", 7), 16, MAX_PATH, "Gothic"},
        {"without terminator", REG_SZ, "Gothic", 16, MAX_PATH, "Gothic"},
        {"empty", REG_SZ, "", 16, MAX_PATH, ""},
        {"up to the first null", REG_SZ, std::string("ab\0cd", 5), 16, MAX_PATH, "ab"},
        {"fills the buffer", REG_SZ, nine, 10, MAX_PATH, "nnnnnnnnn"},
        {"one too long for the buffer", REG_SZ, nine + 'n', 10, MAX_PATH, nullptr},
        {"padding past the buffer", REG_SZ, std::string("ab\0\0\0\0\0\0\0\0\0\0", 12), 10, MAX_PATH, "ab"},
        {"at the stored limit", REG_SZ, nine, 512, 9, "nnnnnnnnn"},
        {"past the stored limit", REG_SZ, std::string("ab\0\0\0\0\0\0\0\0", 10), 512, 9, nullptr},
        {"more than MAX_PATH stored", REG_SZ, std::string(MAX_PATH + 1, 'm'), 512, 1000, nullptr},
        {"expandable text", REG_EXPAND_SZ, "Gothic", 16, MAX_PATH, nullptr},
        {"a number", REG_DWORD, std::string("\x05\x00\x00\x00", 4), 16, MAX_PATH, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store(c.type, c.bytes);
        win32::RegKey reader;
        ASSERT_EQ(ERROR_SUCCESS, reader.openForReading(HKEY_CURRENT_USER, kScratch));
        // One byte more than the largest buffer, so that text[textBytes] can be checked at 512
        // too.
        char text[512 + 1];
        memset(text, 'Z', sizeof text);
        strcpy(text, "kept");
        EXPECT_EQ(c.text != nullptr, reader.readString("value", text, c.textBytes, c.mostStored));
        EXPECT_STREQ(c.text ? c.text : "kept", text);
        EXPECT_EQ('Z', text[c.textBytes]) << "nothing written past the buffer";
    }
}

TEST_F(Win32Registry, WritesStoreTheirTypeAndATextWithOrWithoutItsTerminator) {
    EXPECT_TRUE(writer.writeDword("number", -2));
    EXPECT_TRUE(writer.writeString("stored", "abc"));
    EXPECT_TRUE(writer.writeString("omitted", "abc", win32::RegKey::Terminator::Omitted));
    struct Case {
        const char* name;
        DWORD type;
        DWORD bytes;
    };
    // Without its terminator a text is handed over one byte shorter; NT still counts the
    // null that follows it in memory, so only the reading back is the same everywhere.
    const Case cases[] = {{"number", REG_DWORD, 4}, {"stored", REG_SZ, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0, size = 0;
        // A null data pointer asks for type and size alone. "abc" with its null makes 4.
        ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(writer.get(), c.name, nullptr, &type, nullptr, &size));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.bytes, size);
    }
    int32_t number = 0;
    EXPECT_TRUE(writer.readDword("number", &number));
    EXPECT_EQ(-2, number);
    char text[8] = "";
    EXPECT_TRUE(writer.readString("omitted", text, sizeof text));
    EXPECT_STREQ("abc", text);
}

}  // namespace

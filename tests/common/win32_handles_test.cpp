// The shared handle owners: counts that stay right when an owner moves or is handed its
// own handle again, a surface that never deletes a bitmap still selected into its DC,
// and one rule for "no handle". The release calls are watched through an account of the
// test's own, which records the order of the calls rather than what Wine makes of them
// (Windows refuses to delete a selected bitmap; Wine defers the deletion).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/win32/handles.h"
#include "tests/support/temp_dir.h"

namespace {

struct Watched {
    static inline long live = 0;
    static inline std::vector<std::string> calls;
    static inline HDC surfaceDc = nullptr;  // the DC whose selection is reported

    static void deleteObject(HGDIOBJ object) {
        bool selected = surfaceDc && GetCurrentObject(surfaceDc, OBJ_BITMAP) == object;
        calls.push_back(selected ? "DeleteObject(selected)" : "DeleteObject");
        DeleteObject(object);
    }
    static void deleteDc(HDC dc) {
        calls.push_back("DeleteDC");
        DeleteDC(dc);
    }
};
using Gdi = win32::GdiOwners<Watched>;

class Win32Handles : public testing::Test {
protected:
    void SetUp() override {
        Watched::live = 0;
        Watched::calls.clear();
        Watched::surfaceDc = nullptr;
    }
    void TearDown() override { Watched::surfaceDc = nullptr; }
};

using Calls = std::vector<std::string>;

TEST_F(Win32Handles, AMovedObjectStaysCountedOnce) {
    {
        Gdi::Brush first(CreateSolidBrush(RGB(1, 2, 3)));
        ASSERT_TRUE(first);
        EXPECT_EQ(1, Watched::live);
        Gdi::Brush second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_TRUE(second);
        EXPECT_EQ(1, Watched::live);
        Gdi::Brush third(CreateSolidBrush(RGB(4, 5, 6)));
        EXPECT_EQ(2, Watched::live);
        third = std::move(second);  // the brush third held goes
        EXPECT_FALSE(second);
        EXPECT_EQ(1, Watched::live);
        EXPECT_EQ(Calls{"DeleteObject"}, Watched::calls);
        EXPECT_EQ(OBJ_BRUSH, GetObjectType(third.get()));
    }
    EXPECT_EQ(0, Watched::live);
    EXPECT_EQ((Calls{"DeleteObject", "DeleteObject"}), Watched::calls);
}

TEST_F(Win32Handles, AttachingTheHeldHandleKeepsIt) {
    Gdi::Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
    brush.attach(brush.get());
    EXPECT_EQ(1, Watched::live);
    EXPECT_EQ(Calls{}, Watched::calls);
    EXPECT_EQ(OBJ_BRUSH, GetObjectType(brush.get()));

    win32::Menu menu(CreatePopupMenu());
    menu.attach(menu.get());
    EXPECT_TRUE(IsMenu(menu.get()));

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    win32::KernelHandle handle(event);
    handle.attach(event);
    DWORD flags = 0xdeadbeef;
    EXPECT_TRUE(GetHandleInformation(event, &flags)) << "the handle was closed";
    handle.reset();
    EXPECT_FALSE(GetHandleInformation(event, &flags)) << "the handle is still open";
}

// What a surface holding one bitmap of ours does to it, and in which order it calls.
TEST_F(Win32Handles, ASurfaceTakesItsBitmapOutBeforeDeletingIt) {
    enum class Step { FailedCreation, NewBitmap, SameBitmap, Clear, Destroy };
    struct Case {
        const char* label;
        Step step;
        Calls calls;
        bool holdsBitmap;
        long live;
    } cases[] = {
        {"a failed creation (null) after a bitmap", Step::FailedCreation, {"DeleteObject"}, false, 1},
        {"a new bitmap after a bitmap", Step::NewBitmap, {"DeleteObject"}, true, 2},
        {"the bitmap already held", Step::SameBitmap, {}, true, 2},
        {"the bitmap taken out", Step::Clear, {"DeleteObject"}, false, 1},
        {"the surface destroyed", Step::Destroy, {"DeleteDC", "DeleteObject"}, false, 0},
    };
    win32::WindowDc screen(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Watched::live = 0;
        Gdi::Surface surface;
        ASSERT_TRUE(surface.create(screen.get()));
        surface.setBitmap(CreateCompatibleBitmap(screen.get(), 8, 8));
        HBITMAP first = surface.bitmap();
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first, GetCurrentObject(surface.dc(), OBJ_BITMAP));
        Watched::surfaceDc = surface.dc();
        Watched::calls.clear();
        switch (c.step) {
        case Step::FailedCreation:
            surface.setBitmap(nullptr);
            break;
        case Step::NewBitmap:
            surface.setBitmap(CreateCompatibleBitmap(screen.get(), 4, 4));
            break;
        case Step::SameBitmap:
            surface.setBitmap(first);
            break;
        case Step::Clear:
            surface.clearBitmap();
            break;
        case Step::Destroy:
            surface.destroy();
            break;
        }
        EXPECT_EQ(c.calls, Watched::calls);
        EXPECT_EQ(c.holdsBitmap, surface.bitmap() != nullptr);
        EXPECT_EQ(c.live, Watched::live);
        if (surface.bitmap()) {
            EXPECT_EQ(surface.bitmap(), GetCurrentObject(surface.dc(), OBJ_BITMAP));
        }
        Watched::surfaceDc = nullptr;
    }
}

// CreateFile fails with INVALID_HANDLE_VALUE, most other calls with null: both are no
// handle, and an owner of either holds null.
TEST_F(Win32Handles, NoHandleIsNullOrInvalidHandleValue) {
    char folder[MAX_PATH] = "";
    char path[MAX_PATH] = "";
    ASSERT_NE(0u, GetTempPathA(sizeof folder, folder));
    ASSERT_NE(0u, GetTempFileNameA(folder, "own", 0, path));
    HANDLE open = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, open);
    struct Case {
        const char* label;
        HANDLE handle;
        bool held;
    } cases[] = {
        {"INVALID_HANDLE_VALUE", INVALID_HANDLE_VALUE, false},
        {"null", nullptr, false},
        {"an open file", open, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        win32::File file(c.handle);
        EXPECT_EQ(c.held, static_cast<bool>(file));
        EXPECT_EQ(c.held ? c.handle : nullptr, file.get());
    }
    DWORD flags = 0xdeadbeef;
    EXPECT_FALSE(GetHandleInformation(open, &flags)) << "the owner left the file open";

    win32::File missing;
    EXPECT_FALSE(missing.openForReading("C:\\no such folder\\no such file"));
    EXPECT_EQ(nullptr, missing.get());
    win32::File existing;
    EXPECT_TRUE(existing.openForReading(path));
    existing.reset();
    EXPECT_TRUE(DeleteFileA(path));
}

// Each program counts with its own account, even when two share one process.
TEST_F(Win32Handles, EachProgramKeepsItsOwnCount) {
    using First = win32::GdiOwners<win32::GdiAccount<struct FirstProgram>>;
    using Second = win32::GdiOwners<win32::GdiAccount<struct SecondProgram>>;
    First::Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
    First::MemoryDc dc(nullptr);
    EXPECT_EQ(2, First::live());
    EXPECT_EQ(0, Second::live());
}

// A search's "none" is INVALID_HANDLE_VALUE. Every match comes once, a folder's "." and
// ".." never; a pattern matching nothing, or in a missing folder, visits nothing.
TEST_F(Win32Handles, ForEachEntryVisitsEveryMatchButTheDotEntries) {
    win32::FindHandle none;
    EXPECT_FALSE(none);
    EXPECT_EQ(INVALID_HANDLE_VALUE, none.get());

    TempDir temp("find");
    const std::string folder = temp.path();
    ASSERT_TRUE(CreateDirectoryA((folder + "\\sub").c_str(), nullptr));
    temp.write("a.wsz", "");
    temp.write("b.txt", "");
    struct Case {
        const char* pattern;
        bool found;
        const char* names;  // sorted
    } cases[] = {
        {"\\*", true, "a.wsz b.txt sub "},
        {"\\*.wsz", true, "a.wsz "},
        {"\\*.zip", false, ""},
        {"\\missing\\*", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string> names;
        bool found = win32::forEachEntry((folder + c.pattern).c_str(),
                                         [&](const WIN32_FIND_DATAA& entry) { names.push_back(entry.cFileName); });
        std::sort(names.begin(), names.end());
        std::string listed;
        for (const std::string& name : names) listed += name + " ";
        EXPECT_EQ(c.found, found);
        EXPECT_EQ(c.names, listed);
    }
}

}  // namespace

// Owners for the Win32 handles the plug-in, the control panel and the stand-in host
// create: one class per release call, never copied, moved only where a handle must change
// hands, with explicit attach / detach.
//
// GDI objects and memory DCs are counted, one count per program: each program names
// its own account (GdiAccount<Tag>), so that a test process that links the plug-in and
// the stand-in host together still tells their counts apart. Tests prove with the counts
// that nothing leaks (GetGuiResources reports nothing under Wine).
#ifndef GLYPHORA_COMMON_WIN32_HANDLES_H
#define GLYPHORA_COMMON_WIN32_HANDLES_H

#include <windows.h>

#include <utility>

#include "common/win32/registry.h"  // the registry key's owner

namespace win32 {

// One program's count of live GDI objects and memory DCs, and the calls that release
// them. A test may stand in an account of its own to watch the order of the calls.
template <typename Program>
struct GdiAccount {
    static inline long live = 0;  // only touched on the user-interface thread
    static void deleteObject(HGDIOBJ object) { DeleteObject(object); }
    static void deleteDc(HDC dc) { DeleteDC(dc); }
};

// A GDI object we created (DeleteObject).
template <typename T, typename Account>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(T object) { attach(object); }
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    // The object changes owner and stays counted once.
    GdiObject(GdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    // Takes over an object; attaching the one already held changes nothing.
    void attach(T object) {
        if (object == object_) return;
        reset();
        object_ = object;
        if (object_) ++Account::live;
    }
    // Hands the object over without deleting it.
    T detach() {
        if (object_) --Account::live;
        return std::exchange(object_, nullptr);
    }
    void reset() {
        if (object_) {
            Account::deleteObject(object_);
            --Account::live;
            object_ = nullptr;
        }
    }
    T get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T object_ = nullptr;
};

// A memory device context (DeleteDC).
template <typename Account>
class MemoryDc {
public:
    MemoryDc() = default;
    explicit MemoryDc(HDC compatibleWith) { create(compatibleWith); }
    ~MemoryDc() { reset(); }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    bool create(HDC compatibleWith) {
        reset();
        dc_ = CreateCompatibleDC(compatibleWith);
        if (dc_) ++Account::live;
        return dc_ != nullptr;
    }
    void reset() {
        if (dc_) {
            Account::deleteDc(dc_);
            --Account::live;
            dc_ = nullptr;
        }
    }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_ = nullptr;
};

// A number never handed out before in this program: surfaces stamp each new picture.
inline unsigned long nextPictureStamp() {
    static unsigned long last = 0;
    return ++last;
}

// An off-screen surface: a memory DC with one bitmap of ours selected into it. A bitmap
// still selected into a DC cannot be deleted (Windows refuses, and it leaks), so ours is
// always taken out first. Tear-down order: the original bitmap goes back, the DC is
// deleted, then our bitmap.
template <typename Account>
class Surface {
public:
    Surface() = default;
    ~Surface() { destroy(); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool create(HDC compatibleWith) {
        destroy();
        return dc_.create(compatibleWith);
    }
    // Puts a new bitmap into the surface; the one it held before is taken out and deleted.
    // Null (a creation that failed) leaves the surface without a bitmap of ours; so does
    // a bitmap the DC refuses, which is deleted.
    void setBitmap(HBITMAP bitmap) {
        if (bitmap && bitmap == bitmap_.get()) return;
        clearBitmap();
        if (!bitmap) return;
        GdiObject<HBITMAP, Account> incoming(bitmap);
        HGDIOBJ previous = dc_ ? SelectObject(dc_.get(), bitmap) : nullptr;
        if (!previous) return;
        original_ = previous;
        bitmap_ = std::move(incoming);
    }
    // Takes our bitmap out (the original goes back) and deletes it.
    void clearBitmap() {
        if (original_ && dc_) SelectObject(dc_.get(), original_);
        original_ = nullptr;
        bitmap_.reset();
        stamp_ = nextPictureStamp();
    }
    // Changes with every bitmap put in or taken out (a deleted bitmap's handle may come
    // back for another picture), so that copies made from the surface can tell they are stale.
    unsigned long pictureStamp() const { return stamp_; }
    void destroy() {
        if (original_ && dc_) SelectObject(dc_.get(), original_);
        original_ = nullptr;
        dc_.reset();
        bitmap_.reset();
        stamp_ = nextPictureStamp();
    }
    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }
    explicit operator bool() const { return static_cast<bool>(dc_); }

private:
    MemoryDc<Account> dc_;
    GdiObject<HBITMAP, Account> bitmap_;
    HGDIOBJ original_ = nullptr;
    unsigned long stamp_ = 0;
};

// One program's family of counted owners.
template <typename Account>
struct GdiOwners {
    using Bitmap = GdiObject<HBITMAP, Account>;
    using Font = GdiObject<HFONT, Account>;
    using Region = GdiObject<HRGN, Account>;
    using Brush = GdiObject<HBRUSH, Account>;
    using MemoryDc = win32::MemoryDc<Account>;
    using Surface = win32::Surface<Account>;
    static long live() { return Account::live; }
};

// A window's device context (GetDC / ReleaseDC); remembers its window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectGuard() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A kernel handle (CloseHandle): files, process snapshots. Windows spells "no handle"
// two ways (CreateFile and CreateToolhelp32Snapshot fail with INVALID_HANDLE_VALUE,
// most other calls with null); the owner takes both as none and holds null then.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) { attach(handle); }
    ~KernelHandle() { reset(); }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    static bool isNone(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
    // Takes over a handle; attaching the one already held changes nothing.
    void attach(HANDLE handle) {
        if (isNone(handle)) handle = nullptr;
        if (handle == handle_) return;
        reset();
        handle_ = handle;
    }
    HANDLE detach() { return std::exchange(handle_, nullptr); }
    void reset() {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
    }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HANDLE handle_ = nullptr;
};

// A file handle: a kernel handle that can open a file for reading.
class File : public KernelHandle {
public:
    using KernelHandle::KernelHandle;
    bool openForReading(const char* path, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
        attach(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr));
        return static_cast<bool>(*this);
    }
};

// A file search (FindFirstFileA / FindNextFileA / FindClose). Its "no search" is
// INVALID_HANDLE_VALUE, which is what FindFirstFileA answers when nothing matches.
class FindHandle {
public:
    FindHandle() = default;
    // Starts the search; the first match, if any, is in `entry`.
    FindHandle(const char* pattern, WIN32_FIND_DATAA& entry) : handle_(FindFirstFileA(pattern, &entry)) {}
    ~FindHandle() { reset(); }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    // The next match into `entry`; false at the end (and for no search).
    bool next(WIN32_FIND_DATAA& entry) { return *this && FindNextFileA(handle_, &entry); }
    void reset() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Calls visit(entry) for every match of the pattern ("folder\\*", "folder\\*.wsz"),
// leaving out a folder's "." and ".." entries; false when nothing matched the pattern.
template <typename Visit>
bool forEachEntry(const char* pattern, Visit visit) {
    WIN32_FIND_DATAA entry;
    FindHandle search(pattern, entry);
    if (!search) return false;
    do {
        const char* name = entry.cFileName;
        bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
        if (!dots) visit(static_cast<const WIN32_FIND_DATAA&>(entry));
    } while (search.next(entry));
    return true;
}

// A menu not (or no longer) owned by a window (DestroyMenu).
class Menu {
public:
    Menu() = default;
    explicit Menu(HMENU menu) : menu_(menu) {}
    ~Menu() { reset(); }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Takes over a menu; attaching the one already held changes nothing.
    void attach(HMENU menu) {
        if (menu == menu_) return;
        reset();
        menu_ = menu;
    }
    HMENU detach() { return std::exchange(menu_, nullptr); }
    void reset() {
        if (menu_) DestroyMenu(menu_);
        menu_ = nullptr;
    }
    HMENU get() const { return menu_; }
    explicit operator bool() const { return menu_ != nullptr; }

private:
    HMENU menu_ = nullptr;
};

// A loaded library (FreeLibrary).
class Module {
public:
    Module() = default;
    explicit Module(HMODULE module) : module_(module) {}
    ~Module() { reset(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void reset() {
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }
    HMODULE get() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }

private:
    HMODULE module_ = nullptr;
};

}  // namespace win32

#endif

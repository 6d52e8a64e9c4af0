// Small owners for the stand-in host's Windows handles: one class per release call,
// not copyable, with Detach for handing a handle over to Windows.
#ifndef GLYPHORA_HOST_GDI_OWNERS_H
#define GLYPHORA_HOST_GDI_OWNERS_H

#include <windows.h>

namespace standin {

// GDI objects and memory DCs the host holds at this moment, counted by their owners: tests
// prove with it that painting and skin changes leave nothing behind (Wine's
// GetGuiResources says nothing).
inline int& liveGdiHandles() {
    static int count = 0;
    return count;
}

template <typename Handle, typename Traits>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) { reset(handle); }
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(Handle handle = nullptr) {
        if (handle_) {
            Traits::release(handle_);
            if (Traits::kCounted) --liveGdiHandles();
        }
        handle_ = handle;
        if (handle_ && Traits::kCounted) ++liveGdiHandles();
    }
    Handle detach() {
        Handle handle = handle_;
        if (handle_ && Traits::kCounted) --liveGdiHandles();
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_ = nullptr;
};

struct GdiObjectTraits {
    static constexpr bool kCounted = true;
    static void release(HGDIOBJ object) { DeleteObject(object); }
};
struct MenuTraits {
    static constexpr bool kCounted = false;
    static void release(HMENU menu) { DestroyMenu(menu); }
};
struct ModuleTraits {
    static constexpr bool kCounted = false;
    static void release(HMODULE module) { FreeLibrary(module); }
};
struct MemoryDcTraits {
    static constexpr bool kCounted = true;
    static void release(HDC dc) { DeleteDC(dc); }
};

using OwnedBitmap = Owned<HBITMAP, GdiObjectTraits>;
using OwnedRegion = Owned<HRGN, GdiObjectTraits>;
using OwnedBrush = Owned<HBRUSH, GdiObjectTraits>;
using OwnedMenu = Owned<HMENU, MenuTraits>;
using OwnedModule = Owned<HMODULE, ModuleTraits>;
using MemoryDc = Owned<HDC, MemoryDcTraits>;

// A window's device context, released against its window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Puts the previously selected object back when it ends.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectGuard() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace standin

#endif

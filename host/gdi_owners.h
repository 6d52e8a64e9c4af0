// Small owners for the stand-in host's Windows handles: one class per release call,
// not copyable, with Detach for handing a handle over to Windows.
#ifndef GLYPHORA_HOST_GDI_OWNERS_H
#define GLYPHORA_HOST_GDI_OWNERS_H

#include <windows.h>

#include "common/win32/dc_guards.h"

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

using win32::SelectGuard;
using win32::WindowDc;

}  // namespace standin

#endif

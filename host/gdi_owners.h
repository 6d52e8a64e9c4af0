// The stand-in host's handle owners: the shared family (common/win32/handles.h) with the
// host's own GDI count, which tests read to prove that painting and skin changes leave
// nothing behind.
#ifndef GLYPHORA_HOST_GDI_OWNERS_H
#define GLYPHORA_HOST_GDI_OWNERS_H

#include "common/win32/handles.h"

namespace standin {

struct HostProgram;
using Gdi = win32::GdiOwners<win32::GdiAccount<HostProgram>>;
using Bitmap = Gdi::Bitmap;
using Region = Gdi::Region;
using Brush = Gdi::Brush;
using MemoryDc = Gdi::MemoryDc;
using win32::forEachEntry;
using win32::Menu;
using win32::Module;

// GDI objects and memory DCs the host's owners hold at this moment.
inline long liveGdiHandles() { return Gdi::live(); }

using win32::SelectGuard;
using win32::WindowDc;

}  // namespace standin

#endif

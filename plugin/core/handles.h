// The plug-in's handle owners: the shared family (common/win32/handles.h) with the
// plug-in's own GDI count, which tests read to prove that nothing leaks.
#ifndef GLYPHORA_PLUGIN_CORE_HANDLES_H
#define GLYPHORA_PLUGIN_CORE_HANDLES_H

#include "common/win32/handles.h"

namespace handles {

struct PluginProgram;
using Gdi = win32::GdiOwners<win32::GdiAccount<PluginProgram>>;
using Bitmap = Gdi::Bitmap;
using Font = Gdi::Font;
using Region = Gdi::Region;
using Brush = Gdi::Brush;
using MemoryDc = Gdi::MemoryDc;
using Surface = Gdi::Surface;

// Live GDI objects and memory DCs the plug-in's owners hold.
inline long liveGdiObjects() { return Gdi::live(); }

using win32::File;
using win32::FindHandle;
using win32::forEachEntry;
using win32::KernelHandle;
using win32::Menu;
using win32::RegKey;
using win32::SelectGuard;
using win32::WindowDc;

}  // namespace handles

#endif

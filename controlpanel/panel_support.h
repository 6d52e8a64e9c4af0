// Small pieces every page needs: owners for handles and registry keys, texts in the ANSI code page,
// whole-number parsing and the messages to the running host. The settings key, its
// values and the reload requests are described in common/settings.
#ifndef GLYPHORA_CONTROLPANEL_PANEL_SUPPORT_H
#define GLYPHORA_CONTROLPANEL_PANEL_SUPPORT_H

#include <windows.h>

#include <stdint.h>

#include "controlpanel/field_text.h"
#include "common/settings/settings_schema.h"
#include "common/win32/handles.h"
#include "common/win32/registry.h"

namespace panel {

constexpr const char* kMessageCaption = "Kestovan Glyphora Plug-In Control Panel";

// The control panel's handle owners: the shared family with the panel's own GDI count,
// which tests read to prove that nothing leaks.
struct PanelProgram;
using Gdi = win32::GdiOwners<win32::GdiAccount<PanelProgram>>;
using Bitmap = Gdi::Bitmap;
using Surface = Gdi::Surface;
inline long liveGdiObjects() { return Gdi::live(); }
using win32::File;
using win32::RegKey;
using win32::WindowDc;

// Text conversions for the Japanese user interface: literals in the sources are UTF-8,
// the controls take the ANSI code page.
FieldText ansiFromUtf8(const char* utf8);

// The usual decimal reading: leading white space, an optional sign, then digits up to
// the first other character; no digits give 0. Values beyond 32 bits are clamped.
int32_t parseLeadingInteger(const char* text);

// A text from the program's string table, in the ANSI code page.
FieldText loadString(UINT id);

// The running host's main window, or null when the host is not running.
HWND findHostWindow();
// Tells the running plug-in to re-read a group of settings (settings::kReload...);
// no host, no message.
void sendReload(WPARAM code);
// The host's playing position in milliseconds; 0 when no host answers.
int32_t queryHostPositionMs();

// A warning box captioned with the control panel's name.
void showWarning(HWND owner, UINT textId);

HINSTANCE programInstance();

}  // namespace panel

#endif

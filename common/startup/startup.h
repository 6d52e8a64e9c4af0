// The start-up and tear-down of the shipped files, in place of MinGW's start-up code,
// which is compiled for the Pentium Pro and applies pseudo-relocations the files do not
// need (they import functions only, never data; scripts/old-windows checks that).
//
// What it keeps of MinGW's: the global constructors run before anything else of the file
// (for the plug-in: before Winamp's first call of its export), and the atexit list (the
// destructors of statics among it) and the global destructors run at the end (for the
// plug-in: when Winamp unloads it, FreeLibrary, or at the process's end).
#ifndef GLYPHORA_COMMON_STARTUP_STARTUP_H
#define GLYPHORA_COMMON_STARTUP_STARTUP_H

namespace startup {

void runConstructors();
// The atexit list, last registered first, then the global destructors.
void runDestructors();

}  // namespace startup

#endif

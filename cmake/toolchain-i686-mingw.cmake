# Shipped build: 32-bit Windows, the platform Winamp 2.x plug-ins run on.
# The win32 thread model: nothing shipped uses threads, and the posix model's statically
# linked winpthread imports kernel32 functions that Windows 95, 98 and NT 4.0 lack.
# toolchain-i686-mingw-tests.cmake takes the posix model for 32-bit test programs.
if(NOT DEFINED GLYPHORA_THREAD_MODEL)
  set(GLYPHORA_THREAD_MODEL win32)
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-${GLYPHORA_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-${GLYPHORA_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
if(GLYPHORA_THREAD_MODEL STREQUAL "win32")
  # The shipped files run on a 486. MinGW-w64's runtime is built for the Pentium Pro
  # (CMOV), so the files keep its pieces out: no C++ exceptions (the unwinder and the
  # exception support), their own start-up code (common/startup), the system C
  # library's formatting (common/text/bounded_format.h). scripts/old-windows checks it.
  set(CMAKE_C_FLAGS_INIT "-march=i486 -mtune=generic -fno-exceptions")
  set(CMAKE_CXX_FLAGS_INIT "-march=i486 -mtune=generic -fno-exceptions -fno-rtti -fno-threadsafe-statics")
else()
  # 32-bit test programs: GoogleTest needs exceptions; nothing built here is shipped.
  set(CMAKE_C_FLAGS_INIT "-march=i686 -mtune=generic")
  set(CMAKE_CXX_FLAGS_INIT "-march=i686 -mtune=generic")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

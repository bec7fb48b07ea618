# Cross-build for 64-bit Windows with Debian's mingw-w64.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVARNEL_WINDOWS_DEPS=PREFIX ...
# VARNEL_WINDOWS_DEPS is where the Windows builds of gifticlib, nifticlib and
# expat are installed (scripts/build-windows.sh makes them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARNEL_MINGW_TRIPLET x86_64-w64-mingw32)
# The win32 thread model: nothing here uses threads, and the posix model's
# runtime would be one more DLL to ship.
set(CMAKE_C_COMPILER ${VARNEL_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${VARNEL_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${VARNEL_MINGW_TRIPLET}-windres)

# try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VARNEL_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${VARNEL_MINGW_TRIPLET} ${VARNEL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C99 printf and scanf of mingw-w64 rather than the system's, as C++ has them
# anyway: numbers are written as on Linux (gifticlib's ASCII data included).
set(CMAKE_C_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)
set(CMAKE_CXX_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)

# libz-mingw-w64-dev ships libz.a beside the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

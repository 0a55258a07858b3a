# 64-bit Windows with Debian's MinGW-w64 cross compiler, POSIX threads variant. Programs are linked
# statically, so they need no MinGW DLLs beside them, and run on this machine under Wine with a prefix
# of their own inside the build folder, without a display and without Wine's debug messages.
# GLEM_TARGET_PREFIX names a folder with libraries built for the target (GoogleTest) and the header-only
# CLI11, which scripts/cross.sh fills before the first configure.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(GLEM_TARGET_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${GLEM_TARGET_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all DISPLAY= /usr/lib/wine/wine64)

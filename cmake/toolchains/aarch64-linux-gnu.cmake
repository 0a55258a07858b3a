# 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). Programs and tests run on this
# machine under qemu-aarch64, which finds the target's C and C++ libraries under /usr/aarch64-linux-gnu.
# GLEM_TARGET_PREFIX names a folder with libraries built for the target (GoogleTest) and the header-only
# CLI11, which scripts/cross.sh fills before the first configure.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
if(GLEM_TARGET_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${GLEM_TARGET_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

# SPDX-License-Identifier: MIT
# Cross-build for 64-bit Windows with Debian's MinGW-w64 compilers (posix thread model), whose
# long double is the x87 80-bit extended type like GCC's on x86-64 Linux.
#
# Executables link libgcc, libstdc++ and winpthread statically, so they need no DLL beyond the
# ones every Windows system has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PUMPRATE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PUMPRATE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PUMPRATE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PUMPRATE_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW-w64 sysroot only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PUMPRATE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

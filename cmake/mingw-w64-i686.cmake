# Cross build for 32-bit Windows consoles with mingw-w64 GCC, run under Wine.
# The compiler's names and its root differ between systems: Debian's
# i686-w64-mingw32-g++-posix (the posix-threads variant; GoogleTest needs
# its std::mutex and std::thread) and /usr/i686-w64-mingw32; Fedora's and
# Arch's i686-w64-mingw32-g++, whose threads are posix already, and
# Fedora's root /usr/i686-w64-mingw32/sys-root/mingw. The first found is
# taken; -DMINGW_W64_ROOT=... names another root. (On MSYS2 the mingw32
# environment builds natively: use the default preset there.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triple i686-w64-mingw32)
find_program(MINGW_W64_CXX NAMES ${triple}-g++-posix ${triple}-g++ REQUIRED)
find_program(MINGW_W64_CC NAMES ${triple}-gcc-posix ${triple}-gcc REQUIRED)
find_program(MINGW_W64_RC NAMES ${triple}-windres REQUIRED)
set(CMAKE_C_COMPILER ${MINGW_W64_CC})
set(CMAKE_CXX_COMPILER ${MINGW_W64_CXX})
set(CMAKE_RC_COMPILER ${MINGW_W64_RC})

set(MINGW_W64_ROOT /usr/${triple}/sys-root/mingw /usr/${triple} CACHE STRING "Where mingw-w64's headers and libraries are")
set(CMAKE_FIND_ROOT_PATH ${MINGW_W64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the GCC and C++ runtimes and winpthreads into every executable, so
# that it imports only DLLs that Windows itself ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The tests run the Windows programs under Wine (tests/CMakeLists.txt);
# building them needs no Wine.

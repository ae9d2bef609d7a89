# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (the -posix ones, whose
# libstdc++ has std::thread and the rest of the threading library). Libraries and headers are
# looked for in the MinGW root and in BRIMSTACK_THIRD_PARTY_PREFIX, where scripts/build-windows.sh
# installs SDL2, zlib, libpng, GoogleTest and nlohmann-json built for Windows; programs (the
# compilers' helpers, Python, the shell) come from the machine itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRIMSTACK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIMSTACK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIMSTACK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIMSTACK_MINGW_TRIPLET}-windres)

# Try-compiles and the third-party builds see the prefix through the environment as well as the
# cache, so that it reaches every nested project that loads this file.
if(DEFINED BRIMSTACK_THIRD_PARTY_PREFIX)
  set(ENV{BRIMSTACK_THIRD_PARTY_PREFIX} "${BRIMSTACK_THIRD_PARTY_PREFIX}")
elseif(DEFINED ENV{BRIMSTACK_THIRD_PARTY_PREFIX})
  set(BRIMSTACK_THIRD_PARTY_PREFIX "$ENV{BRIMSTACK_THIRD_PARTY_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIMSTACK_THIRD_PARTY_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${BRIMSTACK_MINGW_TRIPLET})
if(BRIMSTACK_THIRD_PARTY_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${BRIMSTACK_THIRD_PARTY_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${BRIMSTACK_THIRD_PARTY_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs need nothing beyond what ships beside them (SDL2.dll) and Windows itself: the
# compiler's runtime and the threading library it uses are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The Windows programs built here (the tests under ctest) run under Wine through this wrapper.
get_filename_component(BRIMSTACK_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh"
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${BRIMSTACK_WINE_RUN}")

# Cross-builds the Windows x64 deliverables and test programs with Debian's MinGW-w64, in its
# POSIX thread model (JUCE needs std::thread and std::mutex). ORVO_WINDOWS_LIBRARIES lists the
# folders where tools/windows-libraries.sh installed the static libraries that Debian has no
# MinGW build of (FFTW, libpng, libjpeg-turbo, GoogleTest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Compiler checks build small projects that read this file again: they need the list too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVO_WINDOWS_LIBRARIES)

# Headers and libraries come from MinGW and those folders only; programs that run during the
# build are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${ORVO_WINDOWS_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake support, module sources and juceaide are the build machine's, in the multiarch
# folder that only a native build searches.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(GLOB juce_package_dirs "/usr/lib/${build_multiarch}/cmake/JUCE-*")
set(JUCE_DIR "${juce_package_dirs}" CACHE PATH "JUCE's CMake package on the build machine")

# pkg-config reads the Windows libraries' files, never the build machine's (its fftw3f.pc).
set(PKG_CONFIG_EXECUTABLE ${triple}-pkg-config CACHE FILEPATH "pkg-config for the Windows libraries")
set(pkg_config_path "${ORVO_WINDOWS_LIBRARIES}")
list(TRANSFORM pkg_config_path APPEND /lib/pkgconfig)
string(REPLACE ";" ":" pkg_config_path "${pkg_config_path}")
set(ENV{PKG_CONFIG_PATH} "${pkg_config_path}")

# The C and C++ run-times and the thread library are linked statically, so that the DLLs need
# nothing but Windows' own DLLs.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT -static)
endforeach()

# JUCE's larger sources hold more sections than a plain PE object file can.
set(CMAKE_C_FLAGS_INIT -Wa,-mbig-obj)
set(CMAKE_CXX_FLAGS_INIT -Wa,-mbig-obj)

# Test programs run under Wine.
find_program(ORVO_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVO_WINE})

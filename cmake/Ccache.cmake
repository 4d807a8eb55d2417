# juce_core embeds __DATE__/__TIME__; without time_macros sloppiness ccache never hits on it.
# Paths under the source tree are hashed relative to it, and the working folder of a compile with
# debug information is left out of the hash, so clones of the tree in other folders share the cache
# (their debug information names the folder of the clone that filled it).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(launcher "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=time_macros "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# What the Windows x64 build adds to the tree; the cross compiler and the libraries it links are
# set up by cmake/WindowsToolchain.cmake.
enable_language(RC)

# The test programs are Windows programs: CTest lists their tests when it runs them (under Wine),
# not when they are built.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Paths in the build tree as the tests see them under Wine, which shows the build machine's root
# as drive Z:.
set(ORVO_TEST_PATH_PREFIX "Z:")

# The version block of a plug-in's DLL, from the identity its edition gives JUCE: description,
# vendor and version, in US English with the Windows Latin-1 code page.
function(orvo_add_version_resource dll edition)
    get_target_property(description ${edition} JUCE_DESCRIPTION)
    get_target_property(company ${edition} JUCE_COMPANY_NAME)
    get_target_property(version ${edition} JUCE_VERSION)
    if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
        message(FATAL_ERROR "${edition}: version '${version}' is not major.minor.patch")
    endif()
    set(numbers "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")

    set(script "${CMAKE_CURRENT_BINARY_DIR}/${dll}_version.rc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in" "${script}" @ONLY)
    target_sources(${dll} PRIVATE "${script}")
endfunction()

# JUCE's modules are compiled once per build tree into a static library that the engine,
# the plug-ins, the tests and the benchmarks link. Plug-in hosting lives in a second
# library (HOSTING) used only by the test hosts, so no plug-in carries hosting code.
#
# FFTW (single precision) is JUCE's FFT engine, linked at build time: JUCE's run-time search
# opens "libfftw3f.so", which only the -dev package installs, and silently falls back on its
# own, slower FFT where that is missing. Linked, the plug-ins need only the run-time library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET GLOBAL fftw3f)

# JUCE plans FFTW's transforms in place, which FFTW runs with a buffer it allocates on every
# execution; the linker hands JUCE's calls to wrappers that plan them out of place.
set(fftw_entry_points fftwf_plan_dft_1d fftwf_plan_dft_r2c_1d fftwf_plan_dft_c2r_1d fftwf_destroy_plan
    fftwf_execute_dft fftwf_execute_dft_r2c fftwf_execute_dft_c2r)
list(TRANSFORM fftw_entry_points PREPEND "LINKER:--wrap=" OUTPUT_VARIABLE fftw_wraps)
add_library(orvo_fftw_out_of_place STATIC "${PROJECT_SOURCE_DIR}/engine/FftwOutOfPlace.cpp")
target_link_libraries(orvo_fftw_out_of_place PUBLIC PkgConfig::FFTW3F)
target_link_options(orvo_fftw_out_of_place INTERFACE ${fftw_wraps})
set_target_properties(orvo_fftw_out_of_place PROPERTIES
    POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# Debian's JUCE reads PNG and JPEG images with libpng and libjpeg; JUCE names them for Linux only.
if(WIN32)
    pkg_check_modules(IMAGE_LIBRARIES REQUIRED IMPORTED_TARGET GLOBAL libpng libjpeg)
    set(orvo_image_libraries PkgConfig::IMAGE_LIBRARIES)
else()
    set(orvo_image_libraries juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

function(orvo_add_juce_library name)
    cmake_parse_arguments(ARG "HOSTING" "" "" ${ARGN})

    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            juce::juce_audio_processors
            juce::juce_dsp
            juce::juce_gui_basics
        PUBLIC
            juce::juce_recommended_config_flags
            ${orvo_image_libraries}
            orvo_fftw_out_of_place)

    if(ARG_HOSTING)
        # A test host pumps its own message loop while it waits for a plug-in.
        set(hosting JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1 JUCE_MODAL_LOOPS_PERMITTED=1)
        target_link_libraries(${name} PRIVATE juce_vst2_sdk)
    else()
        set(hosting JUCE_PLUGINHOST_VST3=0 JUCE_PLUGINHOST_VST=0 JUCE_MODAL_LOOPS_PERMITTED=0)
    endif()

    target_compile_definitions(${name}
        PUBLIC
            JUCE_WEB_BROWSER=0
            JUCE_USE_CURL=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            # Debian's module headers drop the bundled codecs but its CMake config links none.
            JUCE_USE_FLAC=0
            JUCE_USE_OGGVORBIS=0
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_STRICT_REFCOUNTEDPOINTER=1
            JUCE_DSP_USE_STATIC_FFTW=1
            ${hosting}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)

    # Consumers see the module headers and definitions without compiling the modules again.
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)

    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

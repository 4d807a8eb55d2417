# An edition's processor and window as one static library, listed in ORVO_EDITION_PROCESSORS so
# that the in-process tests, the real-time probe and the fuzzer run over every edition.
function(orvo_add_edition_processor name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    set_property(GLOBAL APPEND PROPERTY ORVO_EDITION_PROCESSORS ${name})
endfunction()

# JUCE's recommended warnings for our own code. JUCE's modules and the plug-in wrappers that
# juce_add_plugin compiles are JUCE's code and keep JUCE's own settings.
function(orvo_enable_warnings directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(is_plugin ${target} JUCE_PLUGIN_ARTEFACT_FILE)
        get_target_property(plugin_formats ${target} JUCE_FORMATS)
        if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" AND NOT target MATCHES "^orvo_juce" AND NOT plugin_formats
           AND NOT target MATCHES "_(VST3|VST|rc_lib)$" AND NOT target MATCHES "^orvo_logo_data$")
            target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
        endif()
    endforeach()

    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        orvo_enable_warnings("${subdirectory}")
    endforeach()
endfunction()

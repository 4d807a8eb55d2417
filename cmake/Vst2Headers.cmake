# Debian's fst headers declare the speaker list of a speaker arrangement as a flexible array,
# while JUCE's VST2 code sizes its allocations with sizeof as if it held 8 speakers inline (the
# layout hosts expect). The build derives a copy with 8 inline entries into the build tree.
# fst also leaves some numbers open (placeholders above 100000) that JUCE's VST2 code sends or
# answers, and that hosts know by other numbers: the centre speaker, which JUCE reports for a
# mono bus (hosts number it 3, next after left and right); the tail-size query (52), which hosts
# send to learn how long the plug-in sounds on after its input; and the notice that the
# plug-in's processing properties changed (13), with which JUCE tells a host to read them again.
function(orvo_derive_vst2_headers out_dir)
    set(source_dir /usr/include/pluginterfaces)
    if(NOT EXISTS "${source_dir}/vst2.x/fst.h")
        message(FATAL_ERROR "The fst headers (Debian package fst-dev) are missing")
    endif()

    foreach(header fst/fst.h fst/aeffect.h fst/aeffectx.h vst2.x/fst.h vst2.x/aeffect.h vst2.x/aeffectx.h)
        file(READ "${source_dir}/${header}" text)
        string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];" patched "${text}")
        string(REPLACE "FST_SPEAKER_UNKNOWN(C)," "FST_SPEAKER(C, 3)," patched "${patched}")
        string(REPLACE "FST_EFFECT_OPCODE_UNKNOWN(GetTailSize)," "FST_EFFECT_OPCODE(GetTailSize, 52)," patched "${patched}")
        string(REPLACE "FST_HOST_OPCODE_UNKNOWN(IOChanged)," "FST_HOST_OPCODE(IOChanged, 13)," patched "${patched}")
        set(target "${out_dir}/pluginterfaces/${header}")
        set(existing "")
        if(EXISTS "${target}")
            file(READ "${target}" existing)
        endif()
        # Rewritten only when it changes, so that a new configure rebuilds nothing.
        if(NOT existing STREQUAL patched)
            file(WRITE "${target}" "${patched}")
        endif()
    endforeach()

    file(READ "${out_dir}/pluginterfaces/vst2.x/fst.h" check)
    if(NOT check MATCHES "speakers\\[8\\];")
        message(FATAL_ERROR "Could not give the fst speaker arrangement its inline speakers")
    endif()
    foreach(numbered "FST_SPEAKER\\(C, 3\\)" "FST_EFFECT_OPCODE\\(GetTailSize, 52\\)" "FST_HOST_OPCODE\\(IOChanged, 13\\)")
        if(NOT check MATCHES "${numbered}")
            message(FATAL_ERROR "Could not number ${numbered} in the fst headers")
        endif()
    endforeach()
endfunction()

# A sanitizer applies to the whole tree so that JUCE's own code is instrumented as well.
if(ORVO_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(ORVO_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(ORVO_SANITIZER STREQUAL "fuzzer")
    # clang only: coverage for libFuzzer everywhere; the fuzzer target links libFuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(NOT ORVO_SANITIZER STREQUAL "")
    message(FATAL_ERROR "Unknown ORVO_SANITIZER '${ORVO_SANITIZER}' (use thread, address or fuzzer)")
endif()

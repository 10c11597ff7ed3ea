# ringblade_warnings(target): the project's warning set, errors when RINGBLADE_WERROR is on.
function(ringblade_warnings target)
    set(flags -Wall -Wextra -Wpedantic)
    # GCC's spelling; clang (the fuzz build) has no such option and would warn about it on every file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND flags -Wshadow=local)
    endif()
    list(APPEND flags -Wnon-virtual-dtor -Wold-style-cast -Wcast-align)
    target_compile_options(${target} PRIVATE ${flags})
    if(RINGBLADE_UNITY_BUILD)
        # A batch includes its .cpp files, so GCC takes their file-local types for a header's.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(RINGBLADE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

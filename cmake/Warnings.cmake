# ringblade_warnings(target): the project's warning set, errors when RINGBLADE_WERROR is on.
function(ringblade_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align)
    if(RINGBLADE_UNITY_BUILD)
        # A batch includes its .cpp files, so GCC takes their file-local types for a header's.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(RINGBLADE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

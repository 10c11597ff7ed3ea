# ringblade_warnings(target): the project's warning set, errors when RINGBLADE_WERROR is on.
function(ringblade_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
                                             -Wcast-align)
    # GCC's spelling; clang (the fuzz build) has no such option and would warn about it on every file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wshadow=local)
    endif()
    if(RINGBLADE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

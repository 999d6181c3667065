# The fuzz build (make fuzz): clang with libFuzzer and the address and undefined-behaviour sanitizers, in its
# own build folder. Every library is instrumented for coverage; only tests/fuzz links the fuzzer's main.
option(DRAV_FUZZ "Build the libFuzzer targets of tests/fuzz (needs clang)" OFF)

if(DRAV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DRAV_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

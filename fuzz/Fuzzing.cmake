# libFuzzer targets (fuzz/), built when the project is configured with clang
# and -DFUZZING=ON. The whole build is then instrumented for coverage and runs
# under AddressSanitizer and UndefinedBehaviorSanitizer, so use a build folder
# of its own:
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DFUZZING=ON \
#         -DSTEAM_BUILD_GUI=OFF -DSTEAM_BUILD_TESTS=OFF -DSTEAM_BUILD_BENCH=OFF
option(FUZZING "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
set(STEAM_FUZZ OFF)
if(FUZZING)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(STEAM_FUZZ ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "FUZZING needs clang (configure with -DCMAKE_CXX_COMPILER=clang++); no fuzz targets")
  endif()
endif()

# Compiler flags shared by every target, and the helpers that the layer folders use.

add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter)
add_compile_definitions(QT_DEPRECATED_WARNINGS)

if(CANTORA_SANITIZE)
  # Stop at the first report: a sanitizer finding is a failed test, not a warning.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(CANTORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CANTORA_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Libraries get coverage instrumentation; only the fuzz executables link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# What every test and fuzz run hands the sanitizers: the leak suppressions, and a stop at the first
# report of the undefined-behaviour checker.
set(CANTORA_SANITIZER_ENV
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

# Adds every sub-folder of the current source folder that has a CMakeLists.txt, in name order,
# so that a new layer or test folder needs no edit of its parent.
function(cantora_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(arg IN LISTS ARGN)
    list(REMOVE_ITEM children ${arg})
    list(INSERT children 0 ${arg})
  endforeach()
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# cantora_add_test(<name> LABEL <layer> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [ENVIRONMENT <k=v...>])
# One Qt Test executable, registered with CTest under its layer's label. Every test runs offscreen
# with a fresh temporary root (see tests/support/TestMain.h).
function(cantora_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE cantora_testsupport Qt5::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CANTORA_UI_PICTURES=${CMAKE_BINARY_DIR}/ui-pictures;${CANTORA_SANITIZER_ENV};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;${T_ENVIRONMENT}")
endfunction()

# cantora_add_bench(<name> SOURCES <files...> [LIBS <targets...>])
# A benchmark executable, which finds the benchmarks' shared headers; scripts/bench.sh runs every one
# of them.
function(cantora_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  add_dependencies(cantora_benches ${name})
endfunction()

# cantora_add_fuzzer(<name> SOURCES <files...> [LIBS <targets...>] CORPUS <dir> [RUNS <n>] [MAX_LEN <bytes>] [RSS_MB <mb>])
# A libFuzzer target, run by CTest (label "fuzz") deterministically from a committed seed corpus.
function(cantora_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;RUNS;MAX_LEN;RSS_MB;MAX_TIME" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 65536)
  endif()
  if(NOT F_RSS_MB)
    set(F_RSS_MB 1024)
  endif()
  if(NOT F_MAX_TIME)
    set(F_MAX_TIME 120)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(cantora_fuzzers ${name})
  # Findings go to the build tree, never into the committed corpus.
  # libFuzzer adds the inputs it finds to the first corpus folder it is given: a scratch folder in the
  # build tree, so the committed seeds stay as they are.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-work)
  file(MAKE_DIRECTORY ${work})
  # The scratch folder is emptied before each run, so every run starts from the same seeds.
  add_test(NAME ${name}
           COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && exec \"$@\"" ${work}/corpus
                   $<TARGET_FILE:${name}> -seed=1 -runs=${F_RUNS} -max_len=${F_MAX_LEN} -rss_limit_mb=${F_RSS_MB}
                   -malloc_limit_mb=${F_RSS_MB} -max_total_time=${F_MAX_TIME} -timeout=10
                   -artifact_prefix=${work}/ ${work}/corpus ${F_CORPUS}
           WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${CANTORA_SANITIZER_ENV}")
endfunction()

# cantora_add_scenario(<name> SCRIPT <file.sh> [ARGS <extra arguments...>] [FIXTURES <fixtures...>])
# A run of the whole pedal through the scenario driver (a virtual display, a JACK server, the real
# program), label "scenario", in the normal build only since the program it drives is that build's.
# The script gets the driver, the program, a work folder and the extra arguments, and the measuring tool
# scenario_measure in CANTORA_MEASURE (the driver's picture waits use it too). JACK servers started at
# the same moment collide in JACK's shared registry, so scenarios take the audio tests' lock and start
# theirs alone.
function(cantora_add_scenario name)
  cmake_parse_arguments(S "" "SCRIPT" "ARGS;FIXTURES" ${ARGN})
  if(CANTORA_SANITIZE)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND bash ${S_SCRIPT} ${CMAKE_SOURCE_DIR}/scripts/scenario.sh $<TARGET_FILE:cantora>
      ${CMAKE_CURRENT_BINARY_DIR}/${name} ${S_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS scenario TIMEOUT 480 RESOURCE_LOCK audio_jack
    ENVIRONMENT "CANTORA_MEASURE=$<TARGET_FILE:scenario_measure>")
  if(S_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${S_FIXTURES}")
  endif()
endfunction()

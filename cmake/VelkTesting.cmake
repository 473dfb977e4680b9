# Tests are GoogleTest programs run under Wine through scripts/wine-run.sh (the cross-compiling emulator).
#
#   velk_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [FRESH_PREFIX] [GUI] [TIMEOUT s] [COST c])
#
# FRESH_PREFIX: the test changes the machine (files, registry, installs); it runs in its own copy of the
#               run's template Wine prefix, thrown away afterwards.
# GUI:          the test creates windows (runs under the run's Xvfb display; labelled "gui"). GUI tests
#               in the shared template prefix share one Wine desktop, where one test's window can take the
#               keyboard focus from another's (a drop-down list then closes, a key goes astray): they hold
#               the lock "shared_wine_desktop" and so run one at a time. A FRESH_PREFIX test has a desktop
#               of its own.
# COST:         the test's usual run time in seconds, so that CTest starts the longest tests first even
#               without the timings of an earlier run (a fresh build folder, CI).
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

function(velk_add_test)
  cmake_parse_arguments(T "FRESH_PREFIX;GUI" "NAME;TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main velk_deps)
  # Console test programs: gtest_main supplies main().
  target_link_options(${T_NAME} PRIVATE -mconsole)
  if(VELK_RUN_TESTS)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(env "")
    set(labels "")
    if(T_FRESH_PREFIX)
      list(APPEND env "VELK_FRESH_PREFIX=1")
      list(APPEND labels fresh_prefix)
    endif()
    if(T_GUI)
      list(APPEND labels gui)
    endif()
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}" LABELS "${labels}")
    if(T_GUI AND NOT T_FRESH_PREFIX)
      set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK shared_wine_desktop)
    endif()
    if(T_COST)
      set_tests_properties(${T_NAME} PROPERTIES COST ${T_COST})
    endif()
  endif()
endfunction()

# Benchmarks (tests labelled "bench") run only when the bench label is asked for: ctest -L bench, or
# scripts/test.sh -L bench -V. A name filter alone (ctest -R html) or a plain run leaves them out.
# Call velk_gate_benches() in a folder that registers benchmarks (anywhere in it): once the folder is
# read, its tests labelled "bench" get a gate that CTest reads after them; the gate reads CTest's own
# command line (/proc/self/cmdline) and marks them disabled unless a -L or --label-regex expression
# matches "bench". Benchmarks run one at a time, alone, so that they do not weigh on each other's figures.
set(VELK_TESTING_DIR ${CMAKE_CURRENT_LIST_DIR})

function(velk_gate_benches)
  if(NOT VELK_RUN_TESTS)
    return()
  endif()
  # The gate's folder is made now (not while the folder's end runs); its script once the tests are known.
  add_subdirectory(${VELK_TESTING_DIR}/bench_gate ${CMAKE_CURRENT_BINARY_DIR}/bench_gate)
  cmake_language(DEFER CALL velk_write_bench_gate)
endfunction()

function(velk_write_bench_gate)
  get_property(tests DIRECTORY PROPERTY TESTS)
  set(benches "")
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    if("bench" IN_LIST labels)
      list(APPEND benches ${test})
    endif()
  endforeach()
  set(VELK_GATED_BENCHES "")
  if(benches)
    set_tests_properties(${benches} PROPERTIES RUN_SERIAL TRUE)
    list(JOIN benches " " VELK_GATED_BENCHES)
  endif()
  configure_file(${VELK_TESTING_DIR}/bench_gate/bench_gate.cmake.in
                 ${CMAKE_CURRENT_BINARY_DIR}/bench_gate/bench_gate.cmake @ONLY)
endfunction()

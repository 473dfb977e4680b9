# Tests are GoogleTest programs run under Wine through scripts/wine-run.sh (the cross-compiling emulator).
#
#   velk_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [FRESH_PREFIX] [GUI] [TIMEOUT s] [RESOURCES x.rc])
#
# FRESH_PREFIX: the test changes the machine (files, registry, installs); it runs in its own copy of the
#               run's template Wine prefix, thrown away afterwards.
# GUI:          the test creates windows (runs under the run's Xvfb display; labelled "gui").
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

function(velk_add_test)
  cmake_parse_arguments(T "FRESH_PREFIX;GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
  endif()
endfunction()

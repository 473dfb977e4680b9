# Tests are GoogleTest programs run under Wine through scripts/wine-run.sh (the cross-compiling emulator).
#
#   velk_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [FRESH_PREFIX] [GUI] [HEAP_CHECKS] [TIMEOUT s]
#                 [COST c])
#
# FRESH_PREFIX: the test changes the machine (files, registry, installs); it runs in its own copy of the
#               run's template Wine prefix, thrown away afterwards.
# GUI:          the test creates windows (runs under the run's Xvfb display; labelled "gui"). GUI tests
#               in the shared template prefix share one Wine desktop, where one test's window can take the
#               keyboard focus from another's (a drop-down list then closes, a key goes astray): they hold
#               the lock "shared_wine_desktop" and so run one at a time. A FRESH_PREFIX test has a desktop
#               of its own.
# HEAP_CHECKS:  the program runs with Wine's heap checks (WINEDEBUG -all,warn+heap): every freed block is
#               filled with 0xfeeefeee, so that what is read from freed memory is never the value it had.
# COST:         the test's usual run time in seconds, so that CTest starts the longest tests first even
#               without the timings of an earlier run (a fresh build folder, CI).
enable_testing()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

function(velk_add_test)
  cmake_parse_arguments(T "FRESH_PREFIX;GUI;HEAP_CHECKS" "NAME;TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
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
    if(T_HEAP_CHECKS)
      list(APPEND env "VELK_WINEDEBUG=-all,warn+heap")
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

# The arguments of the boundary checks (tests/folder_rule.cmake, html_engine/tests/layers.cmake), which read
# each file's includes with the project's compiler (velk_read_includes in cmake/ProjectTree.cmake): the
# compiler, the language standard and the project's definitions, and the folders of the third-party headers
# (Boost and Loki, GoogleTest), searched as the system folders they are in the build.
#
#   velk_include_reader_arguments(<out>)
function(velk_include_reader_arguments out)
  get_property(defines DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY COMPILE_DEFINITIONS)
  list(JOIN defines "|" defines)
  set(system_dirs ${VELK_DEP_INCLUDE})
  foreach(target gtest gmock)
    list(APPEND system_dirs "$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>")
  endforeach()
  # One argument of the test's command: the list's separators come from the expression.
  list(JOIN system_dirs "$<SEMICOLON>" system_dirs)
  set(system_dirs "$<JOIN:$<REMOVE_DUPLICATES:${system_dirs}>,|>")
  set(${out} -DCOMPILER=${CMAKE_CXX_COMPILER} -DCXX_STANDARD=${CMAKE_CXX_STANDARD} "-DDEFINES=${defines}"
      "-DSYSTEM_INCLUDE_DIRS=${system_dirs}" PARENT_SCOPE)
endfunction()

# Benchmarks: programs that print their figures, labelled "bench". They are registered for the CTest
# configuration "bench" alone, so a plain run or a name filter (ctest -R html) leaves them out; they run
# with ctest -C bench -L bench (scripts/test.sh -L bench adds the -C bench). They run one at a time, so
# that they do not weigh on each other's figures.
#
#   velk_add_bench(NAME name COMMAND program [args...] TIMEOUT s [FRESH_PREFIX] [GUI])
function(velk_add_bench)
  cmake_parse_arguments(B "FRESH_PREFIX;GUI" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT VELK_RUN_TESTS)
    return()
  endif()
  add_test(NAME ${B_NAME} COMMAND ${B_COMMAND} CONFIGURATIONS bench)
  set(env "")
  set(labels bench)
  if(B_FRESH_PREFIX)
    list(APPEND env "VELK_FRESH_PREFIX=1")
    list(APPEND labels fresh_prefix)
  endif()
  if(B_GUI)
    list(APPEND labels gui)
  endif()
  set_tests_properties(${B_NAME} PROPERTIES TIMEOUT ${B_TIMEOUT} ENVIRONMENT "${env}" LABELS "${labels}"
                       RUN_SERIAL TRUE)
endfunction()

# The boundary checks (html_engine/tests/layers.cmake, tests/folder_rule.cmake) on a copy of the tree: the
# copy as it is passes both, and so do includes written in other forms that keep the rules; with the faults
# planted in it (a check's all at once, each in a place of its own), each check fails and names every one.
# Run as a test:
#   cmake -DROOT=<project> -DSCRATCH=<folder> <the checks' compiler arguments> -P boundary_checks_test.cmake
# The compiler arguments (-DCOMPILER, -DCXX_STANDARD, -DINCLUDE_DIRS, -DSYSTEM_INCLUDE_DIRS, -DDEFINES, -DJOBS:
# velk_read_includes in cmake/ProjectTree.cmake) go on to the checks, the include directories of the
# project moved to the copy. The checks' runs on the copy keep the compiler's readings for one another
# (KEPT_READINGS): a file is read again when it, or a file its reading read, changed, or the tree's list of
# files did.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ProjectTree.cmake)

if(NOT EXISTS "${ROOT}/README.md" OR NOT SCRATCH)
  message(FATAL_ERROR "Give the project and a scratch folder (-DROOT=<project> -DSCRATCH=<folder>)")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
velk_list_argument(INCLUDE_DIRS include_dirs)

# The copy: the tree without its hidden and build folders; the include directories moved with it.
set(copy ${SCRATCH}/tree)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${copy})
velk_tree_entries(${ROOT} entries)
foreach(entry IN LISTS entries)
  file(COPY ${ROOT}/${entry} DESTINATION ${copy})
endforeach()
if(EXISTS ${ROOT}/.gitignore)
  file(COPY ${ROOT}/.gitignore DESTINATION ${copy})
endif()
set(copy_dirs "")
foreach(dir IN LISTS include_dirs)
  string(REPLACE "${ROOT}" "${copy}" dir "${dir}")
  list(APPEND copy_dirs ${dir})
endforeach()
list(JOIN copy_dirs "|" copy_dirs)

# Runs a check on the copy: its exit code and output.
function(run_check check rc_var output_var)
  if(check STREQUAL "layers")
    set(arguments -DENGINE_DIR=${copy}/html_engine -P ${ROOT}/html_engine/tests/layers.cmake)
  else()
    set(arguments -DROOT=${copy} -P ${ROOT}/tests/folder_rule.cmake)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-DCOMPILER=${COMPILER}" "-DCXX_STANDARD=${CXX_STANDARD}"
                          "-DINCLUDE_DIRS=${copy_dirs}" "-DSYSTEM_INCLUDE_DIRS=${SYSTEM_INCLUDE_DIRS}"
                          "-DDEFINES=${DEFINES}" "-DJOBS=${JOBS}" -DREADINGS=${SCRATCH}/readings
                          -DKEPT_READINGS=${SCRATCH}/kept_readings ${arguments}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# Adds the lines to a file of the copy (a new file when there is none) for the next run of the check. The
# further arguments are the messages the check must then fail with; with none, the lines keep the rules.
function(plant check file lines)
  if(ARGN)
    set(kind faults)
    set_property(GLOBAL APPEND PROPERTY ${check}_expected ${ARGN})
  else()
    set(kind keeping)
  endif()
  string(REPLACE ";" "<semicolon>" lines "${lines}")
  set_property(GLOBAL APPEND PROPERTY ${check}_${kind}_files "${file}")
  set_property(GLOBAL APPEND PROPERTY ${check}_${kind}_lines "${lines}")
endfunction()

# Plants the lines of one kind for the check, runs it, and puts the copy back as it was.
function(run_planted check kind rc_var output_var)
  get_property(files GLOBAL PROPERTY ${check}_${kind}_files)
  get_property(lines GLOBAL PROPERTY ${check}_${kind}_lines)
  set(kept ${SCRATCH}/kept)
  file(MAKE_DIRECTORY ${kept})
  set(added "")
  foreach(file IN LISTS files)
    if(EXISTS ${copy}/${file} AND NOT EXISTS ${kept}/${file})
      configure_file(${copy}/${file} ${kept}/${file} COPYONLY)
    elseif(NOT EXISTS ${copy}/${file})
      # The new file's first folder that did not exist goes again afterwards.
      set(first ${file})
      string(REGEX REPLACE "/[^/]+$" "" parent "${first}")
      while(NOT parent STREQUAL first AND NOT EXISTS ${copy}/${parent})
        set(first ${parent})
        string(REGEX REPLACE "/[^/]+$" "" parent "${first}")
      endwhile()
      list(APPEND added ${first})
    endif()
  endforeach()
  set(index 0)
  foreach(file IN LISTS files)
    list(GET lines ${index} text)
    string(REPLACE "<semicolon>" ";" text "${text}")
    file(APPEND ${copy}/${file} "\n${text}\n")
    math(EXPR index "${index} + 1")
  endforeach()
  run_check(${check} rc output)
  foreach(file IN LISTS files)
    if(EXISTS ${kept}/${file})
      configure_file(${kept}/${file} ${copy}/${file} COPYONLY)
    endif()
  endforeach()
  file(REMOVE_RECURSE ${kept})
  foreach(path IN LISTS added)
    file(REMOVE_RECURSE ${copy}/${path})
  endforeach()
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# The checks on the copy as it is, with the includes that keep the rules, and with every fault.
function(expect_each_fault check)
  run_check(${check} rc output)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The copy of the tree fails ${check} as it is:\n${output}")
  endif()
  run_planted(${check} keeping rc output)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Includes that keep the rules fail ${check}:\n${output}")
  endif()
  run_planted(${check} faults rc output)
  get_property(expected GLOBAL PROPERTY ${check}_expected)
  set(missed "")
  foreach(fault IN LISTS expected)
    string(FIND "${output}" "${fault}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      list(APPEND missed "${fault}")
    endif()
  endforeach()
  if(missed)
    list(JOIN missed "\n  " missed)
    message(FATAL_ERROR "${check} misses planted faults:\n  ${missed}\nIts output:\n${output}")
  endif()
  list(LENGTH expected count)
  message(STATUS "${check} passes the tree and finds each of ${count} planted faults")
endfunction()

# The engine's layers.
plant(layers html_engine/src/layout/box.h [[#include "../css/style.h"]])
plant(layers html_engine/src/layout/box.h [[#include "box_model.h"]])
plant(layers html_engine/src/layout/box.h [[#include <html_engine/src/dom/node.h>]])
plant(layers html_engine/src/layout/box.h [[%:include "box_model.h"
/* c */ #include "../dom/node.h"
# /* c */ include <html_engine/src/base/utf.h>
#define LOWER "../css/style.h"
#include LOWER]])
plant(layers html_engine/src/layout/box.h [[#include "../win32/page_window.h"]]
      [[layout/box.h: #include "../win32/page_window.h" (html_engine/src/win32/page_window.h)]])
plant(layers html_engine/src/dom/node.h [[#include "../api/value_text.h"]]
      [[dom/node.h: #include "../api/value_text.h" (html_engine/src/api/value_text.h)]])
plant(layers html_engine/src/dom/node.h [[#include "style.h"]] [[dom/node.h: #include "style.h" (missing)]])
plant(layers html_engine/src/base/url.h [[#include <html_engine/src/win32/page_window.h>]]
      [[base/url.h: #include <html_engine/src/win32/page_window.h>]])
plant(layers html_engine/src/css/style.h [[#  include "html_engine/src/document/document.h"]]
      [[css/style.h: #include "html_engine/src/document/document.h"]])
plant(layers html_engine/src/html/html_parser.h "#define HEADER \"html_engine/src/api/window_state.h\"\n#include HEADER"
      [[html/html_parser.h: #include "html_engine/src/api/window_state.h" (html_engine/src/api/window_state.h)]])
plant(layers html_engine/src/dom/node.h [[#include "html_engine/engine.h"]]
      [[dom/node.h: #include "html_engine/engine.h" (html_engine/include/html_engine/engine.h)]])
# Every spelling the compiler takes: a comment before the directive or inside it, the digraph %:, a line
# continued; and a directive the compiler cannot read.
plant(layers html_engine/src/layout/inline_items.h [[/* c */ #include "../win32/page_window.h"]]
      [[layout/inline_items.h: #include "../win32/page_window.h" (html_engine/src/win32/page_window.h)]])
plant(layers html_engine/src/css/selector.h [[%:include "../win32/page_window.h"]]
      [[css/selector.h: #include "../win32/page_window.h" (html_engine/src/win32/page_window.h)]])
plant(layers html_engine/src/dom/names.h [[# /* c */ include "../win32/page_window.h"]]
      [[dom/names.h: #include "../win32/page_window.h" (html_engine/src/win32/page_window.h)]])
plant(layers html_engine/src/layout/sizes.h "#inc\\\nlude \"../api/window_state.h\""
      [[layout/sizes.h: #include "../api/window_state.h" (html_engine/src/api/window_state.h)]])
plant(layers html_engine/src/base/url.cpp [[#include UNDEFINED_HEADER]] [[base/url.cpp: line ]]
      [[: #include expects "FILENAME" or <FILENAME> (unreadable)]])
plant(layers html_engine/src/layout/box.h [[#include "../../../common/intrusive.h"]]
      [[layout/box.h: #include "../../../common/intrusive.h" (common/intrusive.h)]])
plant(layers html_engine/src/api/value_text.h [[#include "../../../gui_framework/view.h"]]
      [[api/value_text.h: #include "../../../gui_framework/view.h" (gui_framework/view.h)]])

# The folder rule.
plant(folder_rule app/main_frame.h [[#include <gui_framework/view.h>]])
plant(folder_rule gui_framework/jquery/element.h [[#include "../view.h"]])
plant(folder_rule app/main_frame.cpp "%:include \"removal_tool/registry.h\"\n# /* c */ include <html_engine/engine.h>")
plant(folder_rule tools/helper.h "// a helper" "tools/: a folder the layout table of README.md does not name")
plant(folder_rule README.md "| `docs/` | documents |" "the layout table names docs/, which does not exist")
plant(folder_rule scripts/helper.cpp "int main() { return 0; }" "scripts/helper.cpp: a C++ source outside the folders of code")
plant(folder_rule removal_tool/registry.h [[#include "gui_framework/view.h"]]
      "removal_tool/registry.h: #include \"gui_framework/view.h\": removal_tool does not use gui_framework")
plant(folder_rule removal_tool/registry.cpp [[#include "../html_engine/include/html_engine/engine.h"]]
      "removal_tool does not use html_engine")
# The spellings the compiler takes, and a name in angle brackets found nowhere.
plant(folder_rule removal_tool/folders.h [[/* c */ #include "gui_framework/view.h"]]
      "removal_tool/folders.h: #include \"gui_framework/view.h\": removal_tool does not use gui_framework")
plant(folder_rule common/invoker.h [[%:include "removal_tool/registry.h"]]
      "common/invoker.h: #include \"removal_tool/registry.h\": common does not use removal_tool")
plant(folder_rule common/windows_version.h [[# /* c */ include "app/main_frame.h"]]
      "common/windows_version.h: #include \"app/main_frame.h\": common does not use app")
plant(folder_rule removal_tool/remove.cpp [[#include <removal_tool/remove_parts.h>]]
      [[removal_tool/remove.cpp: #include <removal_tool/remove_parts.h> (missing)]])
plant(folder_rule common/intrusive.h [[#include <removal_tool/registry.h>]]
      "common/intrusive.h: #include <removal_tool/registry.h>: common does not use removal_tool")
plant(folder_rule gui_framework/view.h [[#include "app/main_frame.h"]] "gui_framework does not use app")
plant(folder_rule gui_framework/jquery/element.h [[#include "html_engine/src/dom/node.h"]]
      "gui_framework/jquery/element.h: #include \"html_engine/src/dom/node.h\": the engine's inside")
plant(folder_rule app/main_frame.cpp [[#include "tests/support/waits.h"]]
      "app/main_frame.cpp: #include \"tests/support/waits.h\": app does not use tests")
plant(folder_rule app/tests/fragments_test.cpp [[#include "gui_framework/tests/fake_engine.h"]]
      "a test file of gui_framework, for its own tests and benchmarks")
plant(folder_rule app/main_frame.h [[#include "main_frame_parts.h"]] [[#include "main_frame_parts.h" (missing)]])
plant(folder_rule common/intrusive.h "namespace GuiFramework {\nclass HtmlView;\n}  // namespace GuiFramework"
      "common/intrusive.h: names GuiFramework, of gui_framework"
      "namespace GuiFramework: opened by the code of more than one folder: common (common/intrusive.h)")
plant(folder_rule removal_tool/registry.h "// Found entries are shown through EngineSetElementText."
      "removal_tool/registry.h: names EngineSetElementText, of html_engine")
plant(folder_rule tests/support/waits.h "inline void Show(GuiFramework::IView*);" "tests/support/waits.h: names GuiFramework, of gui_framework")
plant(folder_rule gui_framework/gui_loop_test.cpp [[#include "gui_framework/gui_loop.h"]]
      "gui_framework/gui_loop_test.cpp: a test outside a tests/ folder")
plant(folder_rule gui_framework/tests/intrusive_test.cpp [[#include "common/intrusive.h"]]
      "gui_framework/tests/intrusive_test.cpp: a test in gui_framework/ that includes none of gui_framework's code")

expect_each_fault(layers)
expect_each_fault(folder_rule)

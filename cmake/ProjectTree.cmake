# The project's tree as its checks read it (html_engine/tests/layers.cmake, tests/folder_rule.cmake).
#
#   velk_tree_entries(<root> <out>)
#
# The top-level files and folders of the tree, without the hidden ones and the build folders that
# .gitignore names (as "/name/").
function(velk_tree_entries root out)
  set(build_folders "")
  if(EXISTS ${root}/.gitignore)
    file(STRINGS ${root}/.gitignore ignored REGEX "^/[^/*]+/$")
    foreach(folder IN LISTS ignored)
      string(REGEX REPLACE "^/(.*)/$" "\\1" folder "${folder}")
      list(APPEND build_folders ${folder})
    endforeach()
  endif()
  file(GLOB entries RELATIVE ${root} ${root}/*)
  set(kept "")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^\\." AND NOT entry IN_LIST build_folders)
      list(APPEND kept ${entry})
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

#   velk_read_includes(<source> <root> <include directories> <out>)
#
# The includes of a source file, each found as the compiler finds it: a name in quotes beside the including
# file first, then in the include directories; a name in angle brackets in the include directories only.
# Each entry of <out> is "<include>|<where>": the include (#include "name" or #include <name>, or the line
# itself when its name cannot be read) and where it was found: the file's path from <root> when it lies in
# the project, "outside" for a file outside <root> or a name in angle brackets found nowhere (a system
# header), "missing" for a name in quotes found nowhere, "unreadable" for a line whose name cannot be read
# (a macro, a name split over lines).
function(velk_read_includes source root include_dirs out)
  get_filename_component(root "${root}" ABSOLUTE)
  get_filename_component(folder "${source}" DIRECTORY)
  # A line holding a semicolon comes as more than one entry: only the entries that begin a directive count.
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  set(entries "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
      set(written "#include \"${name}\"")
      set(search "${folder}" ${include_dirs})
      set(unfound missing)
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(name "${CMAKE_MATCH_1}")
      set(written "#include <${name}>")
      set(search ${include_dirs})
      set(unfound outside)
    else()
      string(STRIP "${line}" written)
      string(REGEX REPLACE "[][|]" "_" written "${written}")
      list(APPEND entries "${written}|unreadable")
      continue()
    endif()
    set(where "")
    foreach(dir IN LISTS search)
      if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
        get_filename_component(found "${dir}/${name}" ABSOLUTE)
        file(RELATIVE_PATH where "${root}" "${found}")
        if(where MATCHES "^\\.\\./")
          set(where outside)
        endif()
        break()
      endif()
    endforeach()
    if(where STREQUAL "")
      set(where ${unfound})
    endif()
    list(APPEND entries "${written}|${where}")
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# Splits an entry of velk_read_includes into the include as written and where it was found.
macro(velk_split_include entry written where)
  string(FIND "${entry}" "|" velk_split_at REVERSE)
  string(SUBSTRING "${entry}" 0 ${velk_split_at} ${written})
  math(EXPR velk_split_at "${velk_split_at} + 1")
  string(SUBSTRING "${entry}" ${velk_split_at} -1 ${where})
endmacro()

# The include directories given to a check as one argument, "dir|dir|...", as a list.
function(velk_include_dirs_argument argument out)
  if(NOT argument)
    message(FATAL_ERROR "No include directories given (-DINCLUDE_DIRS=<dir|dir...>)")
  endif()
  string(REPLACE "|" ";" dirs "${argument}")
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

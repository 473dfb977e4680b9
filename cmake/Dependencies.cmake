# Third-party headers for the cross compiler: a folder that holds only Boost and Loki, never all of
# /usr/include (the host's C library headers must not shadow MinGW's).
set(VELK_DEP_INCLUDE ${CMAKE_BINARY_DIR}/dep-include)
file(MAKE_DIRECTORY ${VELK_DEP_INCLUDE})
foreach(dep boost loki)
  if(NOT EXISTS /usr/include/${dep})
    message(FATAL_ERROR "/usr/include/${dep} is missing: run scripts/setup-deps.sh")
  endif()
  if(NOT EXISTS ${VELK_DEP_INCLUDE}/${dep})
    file(CREATE_LINK /usr/include/${dep} ${VELK_DEP_INCLUDE}/${dep} SYMBOLIC)
  endif()
endforeach()

add_library(velk_deps INTERFACE)
target_include_directories(velk_deps SYSTEM INTERFACE ${VELK_DEP_INCLUDE})
# boost::uuid's random generator draws from BCrypt on Windows.
target_link_libraries(velk_deps INTERFACE bcrypt)

# GoogleTest, built from Debian's sources with the cross compiler.
if(VELK_BUILD_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

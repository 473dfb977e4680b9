# Tests of the registry, folder, process and Windows Installer functions, and the test data they use:
# a helper program, folders with symbolic links, and Windows Installer packages. Inside Wine the data is
# found under %VELK_TEST_DATA%\removal_tool\.
set(VELK_REMOVAL_TESTDATA ${CMAKE_BINARY_DIR}/testdata/removal_tool)
set(VELK_REMOVAL_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests)

# The program the process tests start under other names.
add_executable(removal_test_helper ${VELK_REMOVAL_TEST_SOURCES}/test_helper.cpp)
target_link_options(removal_test_helper PRIVATE -mconsole -municode)
add_custom_command(TARGET removal_test_helper POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELK_REMOVAL_TESTDATA}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:removal_test_helper> ${VELK_REMOVAL_TESTDATA}/)

# Folders with links to a folder beside them ("precious"). The links are relative, so they stay inside
# the Wine prefix the data is copied into; there they show as reparse points.
set(removal_links_data ${VELK_REMOVAL_TESTDATA}/links)
set(removal_payload ${VELK_REMOVAL_TEST_SOURCES}/data/payload.txt)
file(MAKE_DIRECTORY ${removal_links_data})
add_custom_command(OUTPUT ${removal_links_data}/made
  COMMAND ${CMAKE_COMMAND} -E rm -rf precious victim listed start
  COMMAND ${CMAKE_COMMAND} -E make_directory precious victim listed
  COMMAND ${CMAKE_COMMAND} -E copy ${removal_payload} precious/keep.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${removal_payload} victim/inner.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${removal_payload} listed/inner.txt
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../precious victim/link
  COMMAND ${CMAKE_COMMAND} -E create_symlink ../precious listed/link
  COMMAND ${CMAKE_COMMAND} -E create_symlink precious start
  COMMAND ${CMAKE_COMMAND} -E touch made
  WORKING_DIRECTORY ${removal_links_data}
  DEPENDS ${removal_payload}
  VERBATIM)

# Windows Installer packages with one 64-bit component, each under its own product and upgrade code;
# extra SQL statements change the package after wixl made it.
find_program(VELK_WIXL wixl REQUIRED)
find_program(VELK_MSIBUILD msibuild REQUIRED)
set(removal_system_msis "")
function(velk_removal_test_msi name product upgrade component)
  set(msi ${VELK_REMOVAL_TESTDATA}/${name}.msi)
  set(changes "")
  foreach(sql IN LISTS ARGN)
    list(APPEND changes COMMAND ${VELK_MSIBUILD} ${msi} -q ${sql})
  endforeach()
  add_custom_command(OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELK_REMOVAL_TESTDATA}
    COMMAND ${VELK_WIXL} -a x64 -D ProductCode=${product} -D UpgradeCode=${upgrade} -D "Name=Velk Test ${name}"
            -D ComponentGuid=${component} -o ${msi} ${VELK_REMOVAL_TEST_SOURCES}/data/test_module.wxs
    ${changes}
    WORKING_DIRECTORY ${VELK_REMOVAL_TEST_SOURCES}/data
    DEPENDS ${VELK_REMOVAL_TEST_SOURCES}/data/test_module.wxs ${VELK_REMOVAL_TEST_SOURCES}/data/payload.txt
    VERBATIM)
  set(removal_system_msis ${removal_system_msis} ${msi} PARENT_SCOPE)
endfunction()

velk_removal_test_msi(module {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A101} {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A1FF}
                      {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A1C1})
velk_removal_test_msi(refusing {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A201} {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A2FF}
                      {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A2C1}
  "INSERT INTO `CustomAction` (`Action`, `Type`, `Target`) VALUES ('RefuseRemoval', 19, 'This module refuses to be removed.')"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('RefuseRemoval', 'REMOVE=\"ALL\"', 1450)")
velk_removal_test_msi(restarting {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A301} {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A3FF}
                      {8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A3C1}
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('ScheduleReboot', 'REMOVE=\"ALL\"', 6650)")

add_custom_target(removal_system_testdata DEPENDS ${removal_links_data}/made ${removal_system_msis})
add_dependencies(removal_system_testdata removal_test_helper)

velk_add_test(NAME removal_registry_test SOURCES tests/registry_test.cpp LIBS velk_removal FRESH_PREFIX)
velk_add_test(NAME removal_folders_test SOURCES tests/folders_test.cpp LIBS velk_removal FRESH_PREFIX)
velk_add_test(NAME removal_deep_tree_test SOURCES tests/deep_tree_test.cpp LIBS velk_removal FRESH_PREFIX)
velk_add_test(NAME removal_deletion_failures_test SOURCES tests/deletion_failures_test.cpp LIBS velk_removal
              FRESH_PREFIX)
velk_add_test(NAME removal_processes_test SOURCES tests/processes_test.cpp LIBS velk_removal FRESH_PREFIX)
velk_add_test(NAME removal_windows_installer_test SOURCES tests/windows_installer_test.cpp LIBS velk_removal
              FRESH_PREFIX TIMEOUT 600 COST 75)
foreach(test removal_folders_test removal_processes_test removal_windows_installer_test)
  add_dependencies(${test} removal_system_testdata)
endforeach()

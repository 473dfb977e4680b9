# The version query against a real Windows Installer: a package built here with wixl, installed by the
# test in its own prefix.
set(removal_version_data ${CMAKE_BINARY_DIR}/testdata/removal_version)
set(removal_version_msi ${removal_version_data}/velk7_main_module.msi)
add_custom_command(
  OUTPUT ${removal_version_msi}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${removal_version_data}
  COMMAND wixl -a x64 -o ${removal_version_msi} velk7_main_module.wxs
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests/version_data
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/version_data/velk7_main_module.wxs
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/version_data/main.txt
  COMMENT "Building the version test package")
add_custom_target(removal_version_testdata DEPENDS ${removal_version_msi})

velk_add_test(NAME removal_product_version_msi_test SOURCES tests/product_version_msi_test.cpp
              LIBS velk_removal FRESH_PREFIX TIMEOUT 180 COST 60)
add_dependencies(removal_product_version_msi_test removal_version_testdata)

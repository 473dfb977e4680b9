# Tests of Search and Remove, on the fixture machine (tests/support), on machines whose shell folders are
# missing, links or dead links, on a product tree deeper than MAX_PATH, and without the Windows Installer;
# the statistics library's unregistration, and Remove on file systems that refuse its deletions.
velk_add_test(NAME removal_search_clean_machine_test SOURCES tests/search_clean_machine_test.cpp LIBS velk_removal)
foreach(test search remove remove_failing_uninstall empty_shell_folders statistics_library statistics_wait
             statistics_registration link_product_folder long_paths installer_unavailable remove_through_handles)
  velk_add_test(NAME removal_${test}_test SOURCES tests/${test}_test.cpp LIBS velk_fixture velk_removal
                FRESH_PREFIX TIMEOUT 600)
endforeach()

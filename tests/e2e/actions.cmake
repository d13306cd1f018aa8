# Scenarios of the entry actions (uninstall, remove, registry editor), the
# program list's context menu, the view and skin settings, the help menu, and
# the window at each screen scale.
# Included at the end of this folder's CMakeLists.txt, where the program's
# target and the folder variables exist.

# Stands in for a program's own uninstaller.
add_executable(fake_uninstaller fake_uninstaller.cpp)
target_link_libraries(fake_uninstaller PRIVATE shlwapi advapi32 user32)

add_executable(e2e_action_tests
  action_driver.cpp
  action_scenario.cpp
  actions_e2e_test.cpp
  finding_e2e_test.cpp
  menu_e2e_test.cpp
  safety_e2e_test.cpp
  scale_e2e_test.cpp
  settings_e2e_test.cpp
  scenario.cpp
  started_processes.cpp
  ${CMAKE_SOURCE_DIR}/tests/wine/wine_test_support.cpp
)
target_compile_definitions(e2e_action_tests PRIVATE
  "FIXTURE_DIR=\"${fixture_dir}\""
  "SCREENSHOT_DIR=\"${screenshot_dir}\""
  "UNINSTALLER_EXE=\"Z:$<TARGET_FILE:Uninstaller>\""
  "FAKE_UNINSTALLER_EXE=\"Z:$<TARGET_FILE:fake_uninstaller>\""
  "SKIN_ENGINE_DLL=\"Z:$<TARGET_FILE:SkinEngine>\""
  "LANGUAGE_FILES_DIR=\"${language_files_dir}\""
)
target_link_libraries(e2e_action_tests PRIVATE e2e_driver framework settings text_fit
                      uninstall_registrations shlwapi psapi gtest_main)
add_dependencies(e2e_action_tests Uninstaller fake_uninstaller SkinEngine language_files)
# Each scenario empties the machine's Uninstall branch and holds the program's
# single-instance lock; some register the skin engine: nothing may run beside it.
wine_discover_tests(e2e_action_tests PROPERTIES RUN_SERIAL TRUE)

# Where the program finds registrations and acts on them: both registry views
# of a 64-bit system (its Wow64 suites run in the 64-bit prefix), the current
# user's branch, key names outside the code page, and hand-overs.
add_executable(e2e_source_tests
  action_driver.cpp
  action_scenario.cpp
  scenario.cpp
  source_registrations.cpp
  sources_e2e_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/wine/wine_test_support.cpp
)
target_compile_definitions(e2e_source_tests PRIVATE
  "FIXTURE_DIR=\"${fixture_dir}\""
  "SCREENSHOT_DIR=\"${screenshot_dir}\""
  "UNINSTALLER_EXE=\"Z:$<TARGET_FILE:Uninstaller>\""
  "FAKE_UNINSTALLER_EXE=\"Z:$<TARGET_FILE:fake_uninstaller>\""
  "LANGUAGE_FILES_DIR=\"${language_files_dir}\""
)
target_link_libraries(e2e_source_tests PRIVATE e2e_driver framework uninstall_registrations
                      gtest_main)
add_dependencies(e2e_source_tests Uninstaller fake_uninstaller language_files)
# Each scenario empties every Uninstall branch and holds the program's
# single-instance lock: nothing may run beside it.
wine_discover_tests(e2e_source_tests PROPERTIES RUN_SERIAL TRUE)

# The search in a double-byte code page: Wine takes the code page from the
# locale variables its first program starts with, so the suite runs on its
# own in a Japanese locale (elsewhere it passes over itself).
add_test(NAME DoubleByteSearch
         COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:e2e_action_tests>
                 --gtest_filter=DoubleByteSearch.*)
set_tests_properties(DoubleByteSearch PROPERTIES
                     RUN_SERIAL TRUE
                     ENVIRONMENT LC_ALL=ja_JP.UTF-8
                     # Its one test ran and passed: not skipped.
                     PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
                     FAIL_REGULAR_EXPRESSION "SKIPPED")

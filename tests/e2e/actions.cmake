# Scenarios of the entry actions (uninstall, remove, registry editor), the
# program list's context menu, the view and skin settings and the help menu.
# Included at the end of this folder's CMakeLists.txt, where the program's
# target and the folder variables exist.

# Stands in for a program's own uninstaller.
add_executable(fake_uninstaller fake_uninstaller.cpp)
target_link_libraries(fake_uninstaller PRIVATE shlwapi advapi32 user32)

# Another program's window of the registry editor's class.
add_executable(fake_editor_window WIN32 fake_editor_window.cpp)
target_link_libraries(fake_editor_window PRIVATE comctl32 user32)

string(REPLACE "/" "\\\\" package_dir "Z:${CMAKE_SOURCE_DIR}/package")

add_executable(e2e_action_tests
  action_driver.cpp
  action_scenario.cpp
  actions_e2e_test.cpp
  menu_e2e_test.cpp
  safety_e2e_test.cpp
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
  "FAKE_EDITOR_WINDOW_EXE=\"Z:$<TARGET_FILE:fake_editor_window>\""
  "SKIN_ENGINE_DLL=\"Z:$<TARGET_FILE:SkinEngine>\""
  "PACKAGE_DIR=\"${package_dir}\""
  "HELP_FILE=\"Z:${CMAKE_BINARY_DIR}/help/help.chm\""
)
target_link_libraries(e2e_action_tests PRIVATE e2e_driver registry_fixture gtest_main ole32 oleaut32
                                               uuid)
# The distribution compiles the manual.
add_dependencies(e2e_action_tests Uninstaller fake_uninstaller fake_editor_window SkinEngine
                 distribution)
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
  "PACKAGE_DIR=\"${package_dir}\""
)
target_link_libraries(e2e_source_tests PRIVATE e2e_driver registry_fixture gtest_main)
add_dependencies(e2e_source_tests Uninstaller fake_uninstaller)
# Each scenario empties every Uninstall branch and holds the program's
# single-instance lock: nothing may run beside it.
wine_discover_tests(e2e_source_tests PROPERTIES RUN_SERIAL TRUE)

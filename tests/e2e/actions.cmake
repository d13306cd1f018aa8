# Scenarios of the entry actions (uninstall, remove, registry editor), the
# program list's context menu, the view and skin settings, the help menu,
# programs of real Windows Installer packages, and the window at each screen
# scale.
# Included at the end of this folder's CMakeLists.txt, where the program's
# target and the folder variables exist.

# Stands in for a program's own uninstaller.
add_executable(fake_uninstaller fake_uninstaller.cpp)
target_link_libraries(fake_uninstaller PRIVATE shlwapi advapi32 user32)

# Another program's window of the registry editor's class.
add_executable(fake_editor_window WIN32 fake_editor_window.cpp)
target_link_libraries(fake_editor_window PRIVATE comctl32 user32)

string(REPLACE "/" "\\\\" demo_registrations "Z:${CMAKE_SOURCE_DIR}/scripts/demo_registrations.reg")

# Windows Installer packages built from one source with wixl (Debian's
# msitools): "Changeable Sample" registers "MsiExec.exe /I{code}" and has a
# product icon; "Unchangeable Sample" sets ARPNOMODIFY and registers
# "MsiExec.exe /X{code}". The scenarios install them with the system's msiexec.
find_program(WIXL_EXECUTABLE wixl REQUIRED)
set(installer_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/installer)
set(installer_packages)
function(add_installer_package name product_code upgrade_code with_icon no_modify)
  set(package ${CMAKE_CURRENT_BINARY_DIR}/${name}.msi)
  add_custom_command(OUTPUT ${package}
    COMMAND ${WIXL_EXECUTABLE} -o ${package}
            --define "ProductCode=${product_code}" --define "UpgradeCode=${upgrade_code}"
            --define "Name=${name}" --define "WithIcon=${with_icon}"
            --define "NoModify=${no_modify}" ${installer_fixtures}/product.wxs
    DEPENDS ${installer_fixtures}/product.wxs ${installer_fixtures}/product.ico
            ${installer_fixtures}/readme.txt
    VERBATIM)
  set(installer_packages ${installer_packages} ${package} PARENT_SCOPE)
endfunction()
set(changeable_code "{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13}")
set(unchangeable_code "{8D2E4F60-1A3B-4C5D-8E9F-A0B1C2D3E4F5}")
add_installer_package("Changeable Sample" ${changeable_code}
                      "{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B14}" 1 0)
add_installer_package("Unchangeable Sample" ${unchangeable_code}
                      "{8D2E4F60-1A3B-4C5D-8E9F-A0B1C2D3E4F6}" 0 1)
add_custom_target(installer_packages DEPENDS ${installer_packages})

string(REPLACE "/" "\\\\" installer_fixture_dir "Z:${installer_fixtures}")
string(REPLACE "/" "\\\\" installer_package_dir "Z:${CMAKE_CURRENT_BINARY_DIR}")

add_executable(e2e_action_tests
  action_driver.cpp
  action_scenario.cpp
  actions_e2e_test.cpp
  finding_e2e_test.cpp
  installer_e2e_test.cpp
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
  "FAKE_EDITOR_WINDOW_EXE=\"Z:$<TARGET_FILE:fake_editor_window>\""
  "SKIN_ENGINE_DLL=\"Z:$<TARGET_FILE:SkinEngine>\""
  "LANGUAGE_FILES_DIR=\"${language_files_dir}\""
  "DEMO_REGISTRATIONS=\"${demo_registrations}\""
  "INSTALLER_FIXTURE_DIR=\"${installer_fixture_dir}\""
  "INSTALLER_PACKAGE_DIR=\"${installer_package_dir}\""
  "CHANGEABLE_PRODUCT_CODE=\"${changeable_code}\""
  "UNCHANGEABLE_PRODUCT_CODE=\"${unchangeable_code}\""
  "HELP_FILE=\"Z:${CMAKE_BINARY_DIR}/help/help.chm\""
)
target_link_libraries(e2e_action_tests PRIVATE e2e_driver framework settings text_fit
                      uninstall_registrations shlwapi psapi gtest_main ole32 oleaut32 uuid)
# The distribution compiles the manual.
add_dependencies(e2e_action_tests Uninstaller fake_uninstaller fake_editor_window SkinEngine
                 installer_packages distribution language_files)
# Each scenario empties the machine's Uninstall branch and holds the program's
# single-instance lock; some register the skin engine or install packages:
# nothing may run beside it.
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


# Whole-run tests of the editor on the headless platform, with our generated resource bitmaps.
brim_test(editor_tests startup_test.cpp main_loop_test.cpp map_editing_test.cpp
          status_panel_test.cpp file_kinds_test.cpp)
target_link_libraries(editor_tests PRIVATE brim_editor)
add_dependencies(editor_tests brimstack-make-resources)
target_compile_definitions(editor_tests PRIVATE
  BRIMSTACK_MAKE_RESOURCES="$<TARGET_FILE:brimstack-make-resources>")

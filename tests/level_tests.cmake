# Tests of level storage: the grid and the level file need nothing but brim_level; the level
# commands are also run on the headless platform through the editor's prompt adapter.
brim_test(level_tests level_grid_test.cpp level_file_test.cpp)
target_link_libraries(level_tests PRIVATE brim_level)

brim_test(level_command_tests level_commands_test.cpp)
target_link_libraries(level_command_tests PRIVATE brim_level brim_editor brim_platform)

# The sample-level tool, run as a program.
brim_test(sample_level_tests make_sample_levels_test.cpp)
target_link_libraries(sample_level_tests PRIVATE brim_level)
add_dependencies(sample_level_tests brimstack-make-samples)
target_compile_definitions(sample_level_tests PRIVATE
  BRIMSTACK_MAKE_SAMPLES="$<TARGET_FILE:brimstack-make-samples>")

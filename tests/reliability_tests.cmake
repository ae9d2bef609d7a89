# Reliability: the fuzz inputs kept as regressions, a killed saver, bad input from outside, and a
# long run of the editor under random input (BRIMSTACK_SOAK_POLLS, BRIMSTACK_KILLS lengthen them).
brim_test(reliability_tests
  fuzz_regression_test.cpp
  ${PROJECT_SOURCE_DIR}/fuzz/fuzz_properties.cpp
  kill_test.cpp
  bad_input_test.cpp
  soak_test.cpp)
target_link_libraries(reliability_tests PRIVATE brim_editor brim_level brim_platform)
add_dependencies(reliability_tests brimstack-make-resources)
target_compile_definitions(reliability_tests PRIVATE
  BRIMSTACK_MAKE_RESOURCES="$<TARGET_FILE:brimstack-make-resources>"
  BRIMSTACK_REGRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/regressions")

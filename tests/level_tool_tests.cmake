# The level tool, run as a program on sample levels and resources made by our own tools.
find_package(PNG REQUIRED)
find_package(nlohmann_json REQUIRED)
brim_test(level_tool_tests level_tool_test.cpp)
target_link_libraries(level_tool_tests PRIVATE
  brim_level brim_drawing brim_platform PNG::PNG nlohmann_json::nlohmann_json)
add_dependencies(level_tool_tests brimstack-level brimstack-make-samples brimstack-make-resources)
target_compile_definitions(level_tool_tests PRIVATE
  BRIMSTACK_LEVEL_TOOL="$<TARGET_FILE:brimstack-level>"
  BRIMSTACK_MAKE_SAMPLES="$<TARGET_FILE:brimstack-make-samples>"
  BRIMSTACK_MAKE_RESOURCES="$<TARGET_FILE:brimstack-make-resources>")

# Our resource bitmaps: the generator is run into a temporary folder and its files are read back
# through loadResourceBitmap.
brim_test(resources_tests resources_test.cpp)
target_link_libraries(resources_tests PRIVATE brim_drawing)
add_dependencies(resources_tests brimstack-make-resources)
target_compile_definitions(resources_tests PRIVATE
  BRIMSTACK_MAKE_RESOURCES="$<TARGET_FILE:brimstack-make-resources>")

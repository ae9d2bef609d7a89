# Real-window tests: the SDL editor under its own Xvfb server, driven by xdotool. They need the
# xvfb, xdotool and imagemagick packages, which the test command installs; without them they fail.
# Xlib (which comes with SDL's development files) sends the close box's request.
find_package(X11 REQUIRED)
brim_test(window_tests window_test.cpp window_session.cpp)
target_link_libraries(window_tests PRIVATE brim_editor X11::X11)
add_dependencies(window_tests brimstack-make-resources brimstack-make-samples brimstack-editor)
target_compile_definitions(window_tests PRIVATE
  BRIMSTACK_MAKE_RESOURCES="$<TARGET_FILE:brimstack-make-resources>"
  BRIMSTACK_MAKE_SAMPLES="$<TARGET_FILE:brimstack-make-samples>"
  BRIMSTACK_EDITOR="$<TARGET_FILE:brimstack-editor>")

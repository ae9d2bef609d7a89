# Tests of the drawing subsystem: the tile atlas, the selector panels and the map view.
brim_test(drawing_tests tile_atlas_test.cpp panels_test.cpp map_view_test.cpp)
target_link_libraries(drawing_tests PRIVATE brim_drawing)

# The skin generator: portable, so it builds in every tree; the host, its tests and the
# plug-in's tests write their skins with it.
add_library(skingen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/glyph_font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_generator.cpp)
target_include_directories(skingen PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(skingen PUBLIC skingen_bmp)

# skingen_write <skins-dir> | --text-bitmap <file.bmp>: the standard skins, or the host's
# own text bitmap (checked in as host/resources/text134.bmp).
add_executable(skingen_write ${CMAKE_CURRENT_LIST_DIR}/skingen_write.cpp)
target_link_libraries(skingen_write PRIVATE skingen)

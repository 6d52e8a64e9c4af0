# Skin bitmaps, per-skin ini, geometry, compositor, title line and time display.
# The portable decoder is a library of its own so that native builds (tests with
# sanitizers, fuzzers, benchmarks) get it without windows.h; the Win32 layer is plug-in code.
add_library(orvi_bmp_decoder STATIC ${CMAKE_CURRENT_LIST_DIR}/bmp_decoder.cpp)
target_include_directories(orvi_bmp_decoder PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orvi_bmp_decoder PUBLIC common_memory)
list(APPEND LAYER_LIBS orvi_bmp_decoder common_text common_memory)
if(WIN32)
  list(APPEND LAYER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bmp_file.cpp)
endif()

if(WIN32)
  list(APPEND LAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/compositor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_keeper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_colour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_pass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_pass_mmx.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_pass_sse2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_bitmaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_ini.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/title_line.cpp
  )
endif()

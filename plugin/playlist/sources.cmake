# Playlist and tags. The playlist reader and the RIFF INFO title builder are portable and
# form a library of their own, so that they also build natively for tests, sanitizers,
# fuzzers and benchmarks; the Win32 side joins the plug-in.
add_library(orvi_playlist_portable STATIC
  ${CMAKE_CURRENT_LIST_DIR}/snapshot_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/riff_info.cpp
)
target_include_directories(orvi_playlist_portable PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orvi_playlist_portable PUBLIC common_text common_memory)
list(APPEND LAYER_LIBS orvi_playlist_portable common_text common_memory)

if(WIN32)
  list(APPEND LAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dialog_decoration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/id3v1_tag.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playlist_snapshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/riff_title.cpp
  )
endif()

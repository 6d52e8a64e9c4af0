list(APPEND LAYER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/font_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
)
list(APPEND LAYER_LIBS common_win32 common_text)

list(APPEND ORVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/plugin_entry.cpp
)

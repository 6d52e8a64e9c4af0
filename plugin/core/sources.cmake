list(APPEND ORVI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/init_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_hook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
)

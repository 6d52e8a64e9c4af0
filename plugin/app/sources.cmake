list(APPEND LAYER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_router.cpp
  ${CMAKE_CURRENT_LIST_DIR}/init_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/look_up_triggers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_hook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/playlist_adapter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/subclass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_flow.cpp
)
list(APPEND LAYER_LIBS common_text shell32 winmm comdlg32)

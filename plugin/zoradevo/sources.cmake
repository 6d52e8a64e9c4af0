if(WIN32)
  list(APPEND LAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/skin_browser_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_deletion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_fingerprint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_notify.cpp
  )
  list(APPEND LAYER_LIBS common_md5 common_text)
endif()

if(WIN32)
  list(APPEND ORVI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/skin_browser_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_deletion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_fingerprint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_notify.cpp
  )
  list(APPEND ORVI_LIBS common_md5)
endif()

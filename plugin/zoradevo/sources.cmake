if(WIN32)
  list(APPEND ORVI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/skin_deletion.cpp
  )
endif()

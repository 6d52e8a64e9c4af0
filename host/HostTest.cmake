# Helpers for programs that run the stand-in host.
#
# glyphora_host_resources(<target>)
#   Compiles the host's resources (menu 101, bitmap 134) into an executable. They must
#   live in the program itself: a plug-in loads them with the instance handle it reads
#   from the main window, which is the program's module.
#
# glyphora_plugin_test(<name> SOURCES <files>... [LIBS <libs>...] [TIMEOUT s] [WINVER v])
#   A GoogleTest program for the plug-in: links winamp_host, win_test_support and
#   gtest_main, carries the host resources, and gets the freshly built gen_orvi.dll copied
#   to <test exe dir>/Plugins/gen_orvi.dll after every build, where a StandInHost started
#   by the test loads it as Winamp would. Registered with glyphora_add_test, so it runs
#   under Wine with the prefix lock and a timeout. Every test program of one folder shares
#   that Plugins folder. A second call with the same name and a WINVER adds one more CTest
#   run of the same program. The first call registers two runs: <name> against the
#   default host (Winamp 2.91, label host-late) and <name>_early_host against Winamp 2.03
#   (GLYPHORA_HOST_VERSION, which sets every StandInHost's default version; label
#   host-early). A test that needs one version sets it in its HostOptions.
set(GLYPHORA_HOST_RESOURCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/resources/host.rc CACHE INTERNAL "")

function(glyphora_host_resources target)
  target_sources(${target} PRIVATE ${GLYPHORA_HOST_RESOURCE_SCRIPT})
endfunction()

function(glyphora_plugin_test name)
  cmake_parse_arguments(P "" "TIMEOUT;WINVER" "SOURCES;LIBS" ${ARGN})
  if(NOT GLYPHORA_HAVE_GTEST)
    return()
  endif()
  set(extra "")
  if(P_TIMEOUT)
    list(APPEND extra TIMEOUT ${P_TIMEOUT})
  endif()
  if(P_WINVER)
    list(APPEND extra WINVER ${P_WINVER})
  endif()
  set(new_target TRUE)
  if(TARGET ${name})
    set(new_target FALSE)
  endif()
  glyphora_add_test(${name} SOURCES ${P_SOURCES} LIBS ${P_LIBS} winamp_host win_test_support ${extra})
  if(NOT P_WINVER)
    set(timeout 300)
    if(P_TIMEOUT)
      set(timeout ${P_TIMEOUT})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS host-late)
    add_test(NAME ${name}_early_host COMMAND ${name})
    set_tests_properties(${name}_early_host PROPERTIES TIMEOUT ${timeout} RESOURCE_LOCK wineprefix
                         LABELS host-early ENVIRONMENT "GLYPHORA_HOST_VERSION=0x2003")
  endif()
  if(new_target)
    glyphora_host_resources(${name})
    # One copy per folder, redone whenever the plug-in is relinked, even when the test
    # program itself is not.
    set(copied ${CMAKE_CURRENT_BINARY_DIR}/Plugins/gen_orvi.dll)
    string(MAKE_C_IDENTIFIER "${CMAKE_CURRENT_BINARY_DIR}" folder_id)
    if(NOT TARGET plugin_copy_${folder_id})
      add_custom_command(OUTPUT ${copied}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/Plugins
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:gen_orvi> ${copied}
        DEPENDS gen_orvi)
      add_custom_target(plugin_copy_${folder_id} ALL DEPENDS ${copied})
    endif()
    add_dependencies(${name} plugin_copy_${folder_id})
  endif()
endfunction()

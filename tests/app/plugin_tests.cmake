# Tests of the plug-in's top layer run against the stand-in host: through the DLL the host
# loads, or with the plug-in linked in (orvi) to look at its state while it runs.
glyphora_plugin_test(app_init_test SOURCES init_test.cpp LIBS orvi)
glyphora_plugin_test(app_init_checks_test SOURCES init_checks_test.cpp LIBS orvi)
glyphora_plugin_test(app_init_checks_test WINVER win95 SOURCES init_checks_test.cpp)
glyphora_plugin_test(app_init_checks_test WINVER win98 SOURCES init_checks_test.cpp)
glyphora_plugin_test(app_hook_test SOURCES hook_test.cpp LIBS orvi)
glyphora_plugin_test(app_commands_test SOURCES commands_test.cpp LIBS orvi)

# The same checks on an English system.
add_test(NAME app_init_checks_test_english COMMAND app_init_checks_test)
set_tests_properties(app_init_checks_test_english PROPERTIES TIMEOUT 300 RESOURCE_LOCK wineprefix
                     ENVIRONMENT "GLYPHORA_LOCALE=en_US.UTF-8")

add_library(foreign_menu SHARED foreign_menu.c foreign_menu.rc)
set_target_properties(foreign_menu PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(app_init_checks_test foreign_menu)

# A declined init under a Winamp 5 host, which frees the library at once.
glyphora_plugin_test(app_declined_init_test SOURCES declined_init_test.cpp TIMEOUT 120)
add_dependencies(app_declined_init_test foreign_menu)
# And declined for the locale.
add_test(NAME app_declined_init_test_english COMMAND app_declined_init_test)
set_tests_properties(app_declined_init_test_english PROPERTIES TIMEOUT 120 RESOURCE_LOCK wineprefix
                     ENVIRONMENT "GLYPHORA_LOCALE=en_US.UTF-8")

# The host's own ways of changing what the plug-in shows.
glyphora_plugin_test(app_host_doors_test SOURCES host_doors_test.cpp
                     LIBS display_test_fixture skin_archive skingen TIMEOUT 400)

# Out of memory on the paths per title, per skin and per playlist: the host keeps running.
glyphora_plugin_test(app_allocation_failure_test SOURCES allocation_failure_test.cpp
                     LIBS orvi display_test_fixture TIMEOUT 180)

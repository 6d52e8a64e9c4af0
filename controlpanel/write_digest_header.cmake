# cmake -DPLUGIN=<gen_orvi.dll> -DOUTPUT=<header> -P write_digest_header.cmake
# Writes the MD5 digest of the plug-in built in this tree as the control panel's
# expected plug-in digest, so that a plug-in and control panel built together match.
file(MD5 "${PLUGIN}" digest)
string(TOLOWER "${digest}" digest)
set(content "// Generated from the plug-in built in this tree; do not edit.\n#define GLYPHORA_EXPECTED_PLUGIN_DIGEST \"${digest}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL content)
    file(TOUCH "${OUTPUT}")
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")

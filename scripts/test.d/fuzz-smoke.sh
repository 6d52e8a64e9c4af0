#!/bin/sh
# A short run of every fuzz target (the full campaign is scripts/fuzz.sh).
exec sh "$(dirname "$0")/../fuzz.sh" "${GLYPHORA_FUZZ_SMOKE_SECONDS:-20}"

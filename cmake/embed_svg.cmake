# Writes OUTPUT, a C++ header that holds each of the SVG files in INPUTS as
# a character array named after the file ("convert.svg" -> convert_svg).
# INPUTS is separated by "|".
# Run with cmake -P at build time, so that an edited picture is picked up.
set(text "// Made by cmake/embed_svg.cmake from resources/*.svg; do not edit.\n#pragma once\n")
string(REPLACE "|" ";" inputs "${INPUTS}")
foreach(input ${inputs})
  get_filename_component(name ${input} NAME_WE)
  file(READ ${input} content)
  string(APPEND text "\nstatic const char ${name}_svg[] = R\"svg(${content})svg\";\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

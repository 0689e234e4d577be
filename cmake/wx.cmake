# wxWidgets as two imported targets, from Debian's wx-config (it ships no
# CMake package): wx::base, the base library alone (wxUSE_GUI=0, as the
# toolkit builds it), and wx::gui, the base and the GTK 3 core library.
find_program(WX_CONFIG NAMES wx-config wx-config-gtk3 REQUIRED)

function(reelpress_wx_target name)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${ARGN}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG} --libs ${ARGN}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  set(includes "")
  set(options "")
  foreach(flag ${flags})
    if(flag MATCHES "^-I(.*)")
      list(APPEND includes "${CMAKE_MATCH_1}")
    else()
      list(APPEND options "${flag}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_OPTIONS "${options}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

reelpress_wx_target(wx::base base)
reelpress_wx_target(wx::gui core base)

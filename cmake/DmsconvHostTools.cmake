# SPDX-License-Identifier: GPL-3.0-or-later
# The cross-compiled builds (Windows, WebAssembly) cannot run what they
# compile, so the programs they run while building or testing come from a
# native build: the default build makes them, and the windows and web presets
# name them there through cache variables.
#
#   dmsconv_find_host_tool(VARIABLE PROGRAM MAKE_TARGET DESCRIPTION)
#
# sets the cache variable VARIABLE to PROGRAM: as the preset (or -D) names
# it, else as found on the PATH. Where it is not there, configuring stops
# with one line naming the make target that builds it first.

function(dmsconv_find_host_tool variable program make_target description)
  find_program(${variable} ${program} DOC "${description}")
  set(path "${${variable}}")
  if(NOT path OR NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    # The leading space keeps CMake from wrapping the line.
    message(FATAL_ERROR " ${program} not found (${variable}=${path}): `make ${make_target}` builds it first in the "
                        "default preset's folder, as does `cmake --build --preset default --target ${program}`")
  endif()
endfunction()

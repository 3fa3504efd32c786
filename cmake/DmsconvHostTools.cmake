# SPDX-License-Identifier: GPL-3.0-or-later
# The cross-compiled builds (Windows, WebAssembly) cannot run what they
# compile, so the programs they run while building or testing are native.
# Each cross build makes its own, in a step of its own: the host tools build
# (target dmsconv_host_tools), a native build of this source tree, without
# the Qt window, in the folder DMSCONV_HOST_TOOLS_DIR (host-tools/ in the
# cross build's folder), which builds only the programs asked for and puts
# them in its bin/. So a cross build needs no other build folder first,
# whichever command or IDE starts it.
#
#   dmsconv_find_host_tool(VARIABLE PROGRAM MAKE_TARGET DESCRIPTION)
#
# sets VARIABLE, in the caller's scope, to where the host tools build makes
# PROGRAM (a target of the native build), and makes every target of that
# folder depend on the host tools build. A path given in the cache variable
# VARIABLE (-D) is used instead, unchanged; configuring stops with one line
# naming MAKE_TARGET when nothing is there.

include(ExternalProject)

set(DMSCONV_HOST_TOOLS_DIR "${CMAKE_BINARY_DIR}/host-tools" CACHE PATH
    "Where a cross build builds the native programs it runs")

function(dmsconv_find_host_tool variable program make_target description)
  set(${variable} "" CACHE FILEPATH "${description} (empty: built by the host tools build)")
  if(${variable})
    if(NOT EXISTS "${${variable}}" OR IS_DIRECTORY "${${variable}}")
      # The leading space keeps CMake from wrapping the line.
      message(FATAL_ERROR " ${program} not found (${variable}=${${variable}}): `make ${make_target}` builds it, "
                          "or leave ${variable} empty for this build to make its own")
    endif()
    return()
  endif()
  set(${variable} "${DMSCONV_HOST_TOOLS_DIR}/bin/${program}" PARENT_SCOPE)
  get_property(programs GLOBAL PROPERTY dmsconv_host_programs)
  if(NOT programs)
    # Added once every folder has asked for its programs.
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _dmsconv_add_host_tools_build)
  endif()
  set_property(GLOBAL APPEND PROPERTY dmsconv_host_programs ${program})
  get_property(waits DIRECTORY PROPERTY dmsconv_waits_for_host_tools)
  if(NOT waits)
    set_property(DIRECTORY PROPERTY dmsconv_waits_for_host_tools TRUE)
    cmake_language(DEFER CALL _dmsconv_depend_on_host_tools)
  endif()
endfunction()

# Every target of the current folder waits for the host tools.
function(_dmsconv_depend_on_host_tools)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT target STREQUAL "dmsconv_host_tools")
      add_dependencies(${target} dmsconv_host_tools)
    endif()
  endforeach()
endfunction()

function(_dmsconv_add_host_tools_build)
  get_property(programs GLOBAL PROPERTY dmsconv_host_programs)
  list(REMOVE_DUPLICATES programs)
  list(TRANSFORM programs PREPEND "${DMSCONV_HOST_TOOLS_DIR}/bin/" OUTPUT_VARIABLE byproducts)
  # Under make, the host build's make joins the cross build's job server.
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(build $(MAKE) ${programs})
  else()
    set(build "${CMAKE_COMMAND}" --build <BINARY_DIR> --target ${programs})
  endif()
  # The default build's type, whose warnings `make test` checks (Release's
  # -O3 draws false warnings from GCC 12).
  ExternalProject_Add(dmsconv_host_tools
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${DMSCONV_HOST_TOOLS_DIR}"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDMSCONV_BUILD_UI=OFF -DDMSCONV_HARDENING=OFF
               -DDMSCONV_WERROR=${DMSCONV_WERROR} -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${DMSCONV_HOST_TOOLS_DIR}/bin
    BUILD_COMMAND ${build}
    # The host build's own dependencies decide what to rebuild.
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${byproducts}
    INSTALL_COMMAND "")
endfunction()

# SPDX-License-Identifier: GPL-3.0-or-later
# How the project's own code is compiled and linked: warnings, warnings as
# errors, the sanitizers, the hardening flags and, on Windows, the static
# runtime. They are the usage requirements of one INTERFACE library,
# dmsconv_build_settings, which the logic library passes on (PUBLIC) to every
# target built on it; a target of the project's that does not link the logic
# links dmsconv_build_settings itself. A tool that runs during the build
# (embed-picture) links only the warnings, dmsconv_warnings. Code that is not
# the project's (the GoogleTest built from source for Windows) is left as it
# comes. Each build folder picks its settings through its preset
# (CMakePresets.json).

# Warnings as errors: the presets of the folders `make test` builds turn it
# on, so that a warning fails CI whichever command configured the folder; a
# build of one's own without a preset stays lenient, since a newer compiler
# may warn where today's do not.
option(DMSCONV_WERROR "Treat compiler warnings as errors" OFF)
# AddressSanitizer and UndefinedBehaviorSanitizer (the asan preset): any
# report ends the program, so it fails the test that made it.
option(DMSCONV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The platform's hardening: on Debian the flags dpkg-buildflags gives with
# hardening=+all, as a Debian package is built; for Windows, the stack
# protector and fortified functions of MinGW-w64's static runtime.
option(DMSCONV_HARDENING "Build with the platform's hardening flags" ON)
# libFuzzer's coverage feedback and the sanitizers' checks in the project's
# code (the fuzz preset, with clang), so that the fuzz targets are guided
# through the code under test and stop at its first fault.
option(DMSCONV_FUZZ_COVERAGE "Instrument the project's code for libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Also those of the fuzzing build, which adds libFuzzer's instrumentation.
set(DMSCONV_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Only for the compilers' languages: the resource compiler (windres) takes
# none of these.
set(compiled "$<COMPILE_LANGUAGE:CXX,C>")
add_library(dmsconv_warnings INTERFACE)
target_compile_options(dmsconv_warnings INTERFACE
  "$<${compiled}:-Wall;-Wextra;-Wpedantic>"
  "$<$<AND:${compiled},$<BOOL:${DMSCONV_WERROR}>>:-Werror>")

add_library(dmsconv_build_settings INTERFACE)
target_link_libraries(dmsconv_build_settings INTERFACE dmsconv_warnings)

if(DMSCONV_SANITIZE)
  if(DMSCONV_HARDENING)
    message(FATAL_ERROR "DMSCONV_SANITIZE and DMSCONV_HARDENING exclude one another: "
                        "_FORTIFY_SOURCE's checks hide faults from AddressSanitizer")
  endif()
  target_compile_options(dmsconv_build_settings INTERFACE "$<${compiled}:-O1;${DMSCONV_SANITIZERS}>")
  target_link_options(dmsconv_build_settings INTERFACE ${DMSCONV_SANITIZERS})
endif()

if(DMSCONV_FUZZ_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR DMSCONV_HARDENING)
    message(FATAL_ERROR "DMSCONV_FUZZ_COVERAGE needs clang and DMSCONV_HARDENING off: configure with the fuzz preset")
  endif()
  # The fuzz targets link libFuzzer itself (-fsanitize=fuzzer); every other
  # program of the build needs only the sanitizers' runtimes.
  target_compile_options(dmsconv_build_settings INTERFACE
    "$<${compiled}:-fsanitize=fuzzer-no-link;${DMSCONV_SANITIZERS}>")
  target_link_options(dmsconv_build_settings INTERFACE ${DMSCONV_SANITIZERS})
endif()

if(WIN32)
  # Only system DLLs beside the program and the test programs: without
  # -static, libstdc++ and winpthread would have to ship as DLLs.
  target_link_options(dmsconv_build_settings INTERFACE -static)
  if(DMSCONV_HARDENING)
    # MinGW-w64's fortified functions and GCC's stack protector both call
    # into libssp, which links statically with the rest of the runtime.
    # ASLR with high entropy, DEP and a dynamic base are the linker's
    # defaults (the installer test checks the PE header for them).
    target_compile_options(dmsconv_build_settings INTERFACE
      "$<${compiled}:-fstack-protector-strong>")
    target_compile_definitions(dmsconv_build_settings INTERFACE "$<${compiled}:_FORTIFY_SOURCE=2>")
    target_link_options(dmsconv_build_settings INTERFACE -fstack-protector-strong)
  endif()
elseif(DMSCONV_HARDENING AND NOT CMAKE_CROSSCOMPILING)
  # dpkg-buildflags speaks for the build machine's own programs only; a
  # cross build other than Windows's states its hardening in its preset.
  find_program(DMSCONV_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DMSCONV_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags (dpkg-dev) not found: built without the hardening flags")
  else()
    # The release's own flags, as debhelper hands them to CMake: CPPFLAGS
    # with CXXFLAGS, LDFLAGS for every link. The optimisation level and the
    # debugging information stay the build type's.
    set(flags)
    foreach(variable CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${DMSCONV_DPKG_BUILDFLAGS}" --get ${variable}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(value UNIX_COMMAND "${value}")
      list(FILTER value EXCLUDE REGEX "^-(O.*|g)$")
      set(flags_${variable} ${value})
    endforeach()
    message(STATUS "Hardening (dpkg-buildflags, hardening=+all): ${flags_CPPFLAGS} ${flags_CXXFLAGS} ${flags_LDFLAGS}")
    target_compile_options(dmsconv_build_settings INTERFACE
      "$<$<COMPILE_LANGUAGE:CXX>:${flags_CPPFLAGS};${flags_CXXFLAGS}>")
    target_link_options(dmsconv_build_settings INTERFACE ${flags_LDFLAGS})
  endif()
endif()
unset(compiled)

# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures built into a program: each is decoded when the program is built,
# by Qt's own image readers (tools/embed-picture.cpp), into read-only data
# that one function returns; the program neither looks for image readers nor
# decodes at start, nor holds decoded copies of its own.
#
#   dmsconv_embed_pictures(TARGET FILE|FUNCTION ...)
#
# adds to TARGET one generated source per picture: assets/FILE, returned by
# FUNCTION (declared in the front end's Pictures.h). A native build makes
# the decoder itself (the embed-picture target, tools/); the cross-compiled
# Windows build runs the default build's (DMSCONV_EMBED_PICTURE, which the
# windows preset names), which decodes into a device-independent bitmap for
# GDI.

if(WIN32)
  dmsconv_find_host_tool(DMSCONV_EMBED_PICTURE embed-picture windows-exe
                         "The default build's embed-picture, which decodes the pictures")
endif()

function(dmsconv_embed_pictures target)
  if(WIN32)
    set(decoder "${DMSCONV_EMBED_PICTURE}")
    set(format --dib)
  else()
    set(decoder embed-picture)
    set(format)
  endif()
  foreach(picture IN LISTS ARGN)
    string(REPLACE "|" ";" picture "${picture}")
    list(GET picture 0 file)
    list(GET picture 1 function)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/picture-${function}.cpp")
    # Decoded once per folder, however many of its targets show it.
    get_property(decoded DIRECTORY PROPERTY dmsconv_decoded_pictures)
    if(NOT source IN_LIST decoded)
      add_custom_command(OUTPUT "${source}"
        COMMAND "${decoder}" ${format} "${PROJECT_SOURCE_DIR}/assets/${file}" ${function} "${source}"
        DEPENDS "${decoder}" "${PROJECT_SOURCE_DIR}/assets/${file}" "${PROJECT_SOURCE_DIR}/tools/embed-picture.cpp"
        COMMENT "Decoding assets/${file}"
        VERBATIM)
      # One string literal per picture: longer than ISO C++ promises to
      # support, but not than GCC and Clang do.
      set_source_files_properties("${source}" PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
      set_property(DIRECTORY APPEND PROPERTY dmsconv_decoded_pictures "${source}")
    endif()
    target_sources(${target} PRIVATE "${source}")
  endforeach()
endfunction()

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
# Windows build runs the one its host tools build makes
# (cmake/DmsconvHostTools.cmake), which decodes into a device-independent
# bitmap for GDI.

function(dmsconv_embed_pictures target)
  if(WIN32)
    dmsconv_find_host_tool(DMSCONV_EMBED_PICTURE embed-picture windows-exe
                           "The native embed-picture, which decodes the pictures")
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

#   dmsconv_picture_sizes(TARGET FILE|NAME ...)
#
# gives TARGET, a native program that refers to the picture files instead of
# holding their pixels (make-page), the generated header PictureSizes.h:
# pictures::NAME.file, .width and .height, the name and the size in pixels
# of assets/FILE as embed-picture decodes it, so that a changed picture
# changes the program, and pictures::kAll, every picture in order.
function(dmsconv_picture_sizes target)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}-pictures")
  set(header "${folder}/PictureSizes.h")
  file(MAKE_DIRECTORY "${folder}")
  set(arguments)
  set(files)
  foreach(picture IN LISTS ARGN)
    string(REPLACE "|" ";" picture "${picture}")
    list(GET picture 0 file)
    list(GET picture 1 name)
    list(APPEND arguments "${PROJECT_SOURCE_DIR}/assets/${file}" ${name})
    list(APPEND files "${PROJECT_SOURCE_DIR}/assets/${file}")
  endforeach()
  add_custom_command(OUTPUT "${header}"
    COMMAND embed-picture --sizes "${header}" ${arguments}
    DEPENDS embed-picture ${files}
    COMMENT "Reading the sizes of the pictures of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PRIVATE "${folder}")
endfunction()

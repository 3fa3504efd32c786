# SPDX-License-Identifier: GPL-3.0-or-later
# What the text box without a limit edits (ui/TextModel.h): of Qt only its
# strings, so that tests and the fuzz target link it without a display.
# Included by ui/ and by the fuzzing build, which builds no window.
find_package(Qt6 REQUIRED COMPONENTS Core)
add_library(dmsconv_textmodel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TextModel.cpp ${CMAKE_CURRENT_LIST_DIR}/TextModel.h
  ${CMAKE_CURRENT_LIST_DIR}/PieceText.cpp ${CMAKE_CURRENT_LIST_DIR}/PieceText.h
)
target_include_directories(dmsconv_textmodel PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(dmsconv_textmodel PUBLIC dmsconv_logic Qt6::Core)

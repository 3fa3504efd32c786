# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tools/screenshot.sh (the Qt window) and tools/screenshot-windows.sh
# (the Windows window), which first define, for their window,
#   type_into X Y TEXT   click at X, Y and type TEXT;
#   click_at X Y         click at X, Y;
# with X, Y in pixels within the client area. fill_in_and_convert then types
# the same example into both panels of either window and converts it, so
# that the two pictures can be set side by side. The positions are the
# centre of each control, from its twips in layout/Form1Layout.h divided by 15.
fill_in_and_convert() {
  # Upper panel: 23° 30' 15'' + 0,5 and 38° 4' 37'' + 0.
  type_into 192 88 23;  type_into 260 88 30;  type_into 326 88 15;  type_into 524 88 0,5
  type_into 192 152 38; type_into 260 152 4;  type_into 326 152 37; type_into 524 154 0
  click_at 296 200      # ΜΕΤΑΤΡΟΠΗ  1 >>
  # Lower panel: 180,2 and 12,3456 decimal degrees.
  type_into 288 352 180,2; type_into 288 400 12,3456
  click_at 312 440      # ΜΕΤΑΤΡΟΠΗ 2 >>
}

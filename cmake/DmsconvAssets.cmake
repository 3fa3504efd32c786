# SPDX-License-Identifier: GPL-3.0-or-later
# The files of assets/ that the front ends show or link, listed here once;
# every build that uses one takes it from these lists.
#
# DMSCONV_PICTURES: the pictures of the window, FILE|NAME. NAME is the
# picture's name in code: layout::Picture names each picture the layout table
# gives a control or the window, and each front end finds it by NAME (the Qt
# and Windows windows' NAMEPicture(), decoded into the program; the page's
# pictures::NAME, the file beside it with its size).
set(DMSCONV_PICTURES
  "camouflage.jpg|camouflage"
  "gps-badge.jpg|gpsBadge")

# DMSCONV_WEB_ICONS: the page's icons, in the order the site lists them,
# FILE|REL|SIZES|PURPOSE. REL: the rel of the page's link to it (empty: not
# linked); SIZES: its sizes in the web app manifest (empty: not in the
# manifest); PURPOSE: its purpose there (empty: any). The page links the
# SVG for browsers and the 180-pixel PNG for iOS's home screen, which takes
# no SVG and no manifest; Android's home screen wants PNGs of 192 and 512
# pixels, and a maskable one on the window's background, which the
# launcher's shape cuts.
set(DMSCONV_WEB_ICONS
  "icon.svg|icon|any|"
  "icon-32.png||32x32|"
  "apple-touch-icon.png|apple-touch-icon||"
  "icon-192.png||192x192|"
  "icon-512.png||512x512|"
  "icon-maskable-512.png||512x512|maskable")

# The Qt window's own icons, at the sizes a title bar and a task bar show,
# FILE|NAME as for the pictures; the Windows window packs the same files.
set(DMSCONV_WINDOW_ICONS
  "icon-16.png|icon16"
  "icon-32.png|icon32")

# dmsconv_asset_files(VARIABLE LIST...): the full paths of the files of
# the lists' entries.
function(dmsconv_asset_files variable)
  set(files)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 file)
    list(APPEND files "${PROJECT_SOURCE_DIR}/assets/${file}")
  endforeach()
  set(${variable} ${files} PARENT_SCOPE)
endfunction()

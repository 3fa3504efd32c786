# SPDX-License-Identifier: GPL-3.0-or-later
# lupdate rewrites a .ts file whole and drops XML comments, the licence line
# among them. Run after it (cmake -DTS_FILES=a.ts;b.ts -P KeepLicenseHeader.cmake):
# puts the licence line back under the XML declaration where it is missing.
set(header "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->")
foreach(ts_file IN LISTS TS_FILES)
  file(READ "${ts_file}" content)
  string(FIND "${content}" "SPDX-License-Identifier:" found)
  if(found EQUAL -1)
    string(REGEX REPLACE "^(<\\?xml[^>]*\\?>\n)" "\\1${header}\n" content "${content}")
    file(WRITE "${ts_file}" "${content}")
  endif()
endforeach()

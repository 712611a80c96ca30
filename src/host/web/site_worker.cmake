# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the site's service worker: the list of the site's files (all but
# the worker itself) and a version made from their contents, so that any
# change to the site makes browsers take the new files.
#   cmake -DSITE=<site folder> -DTEMPLATE=<service_worker.js> -P site_worker.cmake
file(GLOB_RECURSE names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service_worker.js)
list(FILTER names EXCLUDE REGEX "^bench-")
list(SORT names)
set(digests "")
set(quoted "")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name}:${digest}\n")
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "'${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 CANTOVA_SITE_VERSION)
set(CANTOVA_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)

# Writes OUTPUT: PAGE with the scripts RUN, PROGRAM and SCRIPT put in place
# of its markers, so that the page is one file that fetches nothing.
#
#   cmake -DPAGE=page.html -DRUN=run.js -DPROGRAM=simple-hash.js
#         -DSCRIPT=page.js -DOUTPUT=index.html -P inline.cmake

foreach(part PAGE RUN PROGRAM SCRIPT OUTPUT)
  if(NOT DEFINED ${part})
    message(FATAL_ERROR "inline.cmake: ${part} is not given")
  endif()
endforeach()

file(READ "${PAGE}" page)
foreach(part RUN PROGRAM SCRIPT)
  file(READ "${${part}}" text)
  # Inside a script element, the first "</script" ends it, and "<!--"
  # changes how the rest is read.
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" close)
  string(FIND "${lower}" "<!--" comment)
  if(NOT close EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "inline.cmake: ${${part}} holds \"</script\" or "
                        "\"<!--\" and cannot go inside a script element")
  endif()
  string(FIND "${page}" "@${part}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "inline.cmake: ${PAGE} has no @${part}@ marker")
  endif()
  string(REPLACE "@${part}@" "${text}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")

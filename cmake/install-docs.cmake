# Installs the README, the workbook and the manual page with their commands
# made to work where they are installed. Included by cmake_install.cmake,
# where CMAKE_INSTALL_PREFIX is the prefix given to cmake --install; the
# caller sets simple_hash_source, simple_hash_stage (a directory in the
# build tree), simple_hash_docdir and simple_hash_mandir.

foreach(dir docdir mandir)
  set(${dir} "${simple_hash_${dir}}")
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()

# The lessons' commands are written to run from the source tree, in fixed
# forms: ./build/simple-hash, copies of main.cpp built and run as
# build/NAME, awk -f examples/NAME.awk. Installed, they run from any
# directory: the program from PATH, the copies in the current directory,
# main.cpp and the examples by their full paths. Only commands change: the
# "$ " lines and the code spans that run something from build/; prose and
# links, relative to the directory the docs are installed in, stay right.
set(quote "")
if(docdir MATCHES "[^-A-Za-z0-9/._+]")
  set(quote "'")
endif()
function(simple_hash_rewrite var)
  set(s "${${var}}")
  string(REPLACE "./build/simple-hash" "simple-hash" s "${s}")
  string(REGEX REPLACE "\\./build/([A-Za-z0-9_-])" "./\\1" s "${s}")
  string(REGEX REPLACE "(^|[ `])build/([A-Za-z0-9_-])" "\\1\\2" s "${s}")
  string(REGEX REPLACE "(^|[ `])main\\.cpp" "\\1${quote}${docdir}/${quote}main.cpp"
                       s "${s}")
  string(REGEX REPLACE "(^|[ `])examples/" "\\1${quote}${docdir}/${quote}examples/"
                       s "${s}")
  set(${var} "${s}" PARENT_SCOPE)
endfunction()

set(note "> This is the installed copy, the lessons' commands rewritten to\n\
> run from any directory with `simple-hash` on your PATH (building the\n\
> program itself needs its sources). Run them in an empty scratch\n\
> directory (`cd \"$(mktemp -d)\"` makes one): the copies of the\n\
> program that some of them build are written there.")
# The sentence that says where to run the commands holds in the source
# tree; the installed copy says what its note says. Each must be found, so
# that rewording one fails the install instead of leaving it behind.
set(where_README "Run the commands below from the top directory of the \
repository, after\nthe quick start's first line has built the program.")
set(there_README "Run the commands below in a scratch directory, as the \
note at the top\nsays, with the installed `simple-hash` on your PATH.")
set(where_WORKBOOK "Run every command from the top directory of the \
repository, after\nbuilding the program as the README's quick start does.")
set(there_WORKBOOK "Run every command in a scratch directory, as the note \
at the top says,\nwith the installed `simple-hash` on your PATH.")
# A line at a time, as a CMake list: the characters that lists treat
# specially stand in for others meanwhile.
string(ASCII 1 semicolon)
string(ASCII 2 backslash)
string(ASCII 3 open)
string(ASCII 4 close)
foreach(doc README.md WORKBOOK.md)
  if(NOT EXISTS "${simple_hash_source}/${doc}")
    continue()
  endif()
  file(READ "${simple_hash_source}/${doc}" text)
  get_filename_component(name "${doc}" NAME_WE)
  string(FIND "${text}" "${where_${name}}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${doc} no longer says where to run its commands "
                        "as cmake/install-docs.cmake expects: "
                        "\"${where_${name}}\"")
  endif()
  string(REPLACE "${where_${name}}" "${there_${name}}" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\\" "${backslash}" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(text "")
  set(first 1)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\$ ")
      simple_hash_rewrite(line)
    elseif(line MATCHES "`[^`]*\\./build/[^`]*`")
      string(REGEX MATCHALL "`[^`]*`" spans "${line}")
      foreach(span IN LISTS spans)
        if(span MATCHES "\\./build/")
          set(new "${span}")
          simple_hash_rewrite(new)
          string(REPLACE "${span}" "${new}" line "${line}")
        endif()
      endforeach()
    endif()
    string(APPEND text "${line}\n")
    # After the title, if there is one.
    if(first AND line MATCHES "^# ")
      string(APPEND text "\n${note}\n")
    elseif(first)
      string(PREPEND text "${note}\n\n")
    endif()
    set(first 0)
  endforeach()
  # The file's last newline made an empty last line.
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "${close}" "]" text "${text}")
  string(REPLACE "${open}" "[" text "${text}")
  string(REPLACE "${backslash}" "\\" text "${text}")
  string(REPLACE "${semicolon}" ";" text "${text}")
  file(WRITE "${simple_hash_stage}/${doc}" "${text}")
  file(INSTALL DESTINATION "${docdir}" TYPE FILE
       FILES "${simple_hash_stage}/${doc}")
endforeach()

# The manual page names the paths of an installation under /usr/local; the
# installed one names its own.
string(REPLACE "\\" "\\e" roff "${docdir}")
string(REPLACE "-" "\\-" roff "${roff}")
file(READ "${simple_hash_source}/simple-hash.1" text)
set(old "/usr/local/share/doc/simple\\-hash")
string(REPLACE "\\-f ${old}/" "\\-f ${quote}${roff}/${quote}" text "${text}")
string(REPLACE "${old}" "${roff}" text "${text}")
file(WRITE "${simple_hash_stage}/simple-hash.1" "${text}")
file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE
     FILES "${simple_hash_stage}/simple-hash.1")

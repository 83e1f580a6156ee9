# Installs the README, the workbook (its two files) and the manual page as install-docs.awk
# writes them for the docdir of this install. Included by
# cmake_install.cmake, where CMAKE_INSTALL_PREFIX is the prefix given to
# cmake --install; the caller sets simple_hash_source, simple_hash_stage (a
# directory in the build tree), simple_hash_docdir and simple_hash_mandir.

foreach(dir docdir mandir)
  set(${dir} "${simple_hash_${dir}}")
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${simple_hash_stage}")
foreach(doc README.md WORKBOOK.md WORKBOOK-FURTHER.md simple-hash.1)
  execute_process(
    COMMAND awk -v "docdir=${docdir}" -f
            "${simple_hash_source}/cmake/install-docs.awk"
            "${simple_hash_source}/${doc}"
    OUTPUT_FILE "${simple_hash_stage}/${doc}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/install-docs.awk could not write ${doc}")
  endif()
endforeach()
file(INSTALL DESTINATION "${docdir}" TYPE FILE
     FILES "${simple_hash_stage}/README.md" "${simple_hash_stage}/WORKBOOK.md"
           "${simple_hash_stage}/WORKBOOK-FURTHER.md")
file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE
     FILES "${simple_hash_stage}/simple-hash.1")

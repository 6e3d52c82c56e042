# Run by cpack after it has made a zip: packs it again with its members in the order of their
# names, where cpack takes them in the order the file system lists them. The archive's dates are
# SOURCE_DATE_EPOCH's, which ReleaseDate.cmake has set for cpack and what it runs.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  if(NOT zip MATCHES "\\.zip$")
    continue()
  endif()
  file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
       ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT members)
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${members}
                  WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Run by cpack after it has made the Debian packages: drops ./opt/ from their archives. dpkg
# removes a folder that a package lists once the package goes and the folder is empty, and /opt
# belongs to the system (base-files makes it on every Debian system).
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(work ${deb}.parts)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ar x ${deb} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB control RELATIVE ${work} ${work}/control.tar.*)
  file(GLOB data RELATIVE ${work} ${work}/data.tar.*)
  if(NOT data STREQUAL "data.tar.gz")
    message(FATAL_ERROR "${deb}: expected data.tar.gz, found ${data}")
  endif()
  # The archive again from its files, with every member but ./opt/ itself.
  file(MAKE_DIRECTORY ${work}/root)
  execute_process(COMMAND tar -xzpf ../data.tar.gz WORKING_DIRECTORY ${work}/root
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB members RELATIVE ${work}/root ${work}/root/* ${work}/root/opt/*)
  list(REMOVE_ITEM members opt)
  list(TRANSFORM members PREPEND ./)
  execute_process(COMMAND tar -czf ../data.tar.gz --format=gnu --sort=name --owner=root:0
                          --group=root:0 ${members}
                  WORKING_DIRECTORY ${work}/root COMMAND_ERROR_IS_FATAL ANY)
  # dpkg wants the members in this order.
  file(REMOVE ${deb})
  execute_process(COMMAND ar rc ${deb} debian-binary ${control} data.tar.gz
                  WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endforeach()

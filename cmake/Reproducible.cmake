# The same source gives the same programs in whatever folder it is built, as Debian builds its
# own: the build's paths leave the debug information (and with it the build IDs) and every file
# name the compiler writes; the Windows linker stamps no build time into the programs.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.;-ffile-prefix-map=${CMAKE_BINARY_DIR}=.>")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

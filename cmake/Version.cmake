# The header that tells the programs their release: #include "release/Version.h" and link
# qp_version. Written again only when the version changes, so nothing else rebuilds for it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
               ${CMAKE_BINARY_DIR}/generated/release/Version.h @ONLY)
add_library(qp_version INTERFACE)
target_include_directories(qp_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

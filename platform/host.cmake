# placeholder until the host layer exists
add_library(qp_platform_host INTERFACE)
target_link_libraries(qp_platform_host INTERFACE qp_platform_base)

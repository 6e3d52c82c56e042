# placeholder until the fs layer exists
add_library(qp_platform_fs INTERFACE)
target_link_libraries(qp_platform_fs INTERFACE qp_platform_base)

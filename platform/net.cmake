# placeholder until the net layer exists
add_library(qp_platform_net INTERFACE)
target_link_libraries(qp_platform_net INTERFACE qp_platform_base)

# placeholder until the ui layer exists
add_library(qp_platform_ui INTERFACE)
target_link_libraries(qp_platform_ui INTERFACE qp_platform_base)

# placeholder until the INI reader exists
add_library(qp_platform_ini INTERFACE)
target_link_libraries(qp_platform_ini INTERFACE qp_platform_base)

# INI reader (Windows: the profile functions; Linux: our reader with their lexical rules) and the
# number rules of its integer read, shared by both.
add_library(qp_platform_ini STATIC
  common/IniNumber.cpp
  common/IniText.cpp
  common/IniFile.cpp
  ${QP_PLATFORM}/IniFile.cpp)
target_link_libraries(qp_platform_ini PUBLIC qp_platform_base)

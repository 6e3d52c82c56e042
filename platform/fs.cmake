# Files with no sharing, the temporary folder, the local clock and the locale's date and time
# settings (nl_langinfo on Linux, GetLocaleInfoA on Windows, mapped by one shared module).
add_library(qp_platform_fs STATIC
  common/LocaleMapping.cpp
  ${QP_PLATFORM}/Files.cpp
  ${QP_PLATFORM}/LocalClock.cpp)
target_link_libraries(qp_platform_fs PUBLIC qp_platform_base)

# Viewer window and shell open.
add_library(qp_platform_ui STATIC
  common/ViewerApplication.cpp
  ${QP_PLATFORM}/ViewerWindow.cpp
  ${QP_PLATFORM}/ShellOpen.cpp)
target_link_libraries(qp_platform_ui PUBLIC qp_platform_base)
if(WIN32)
  target_link_libraries(qp_platform_ui PRIVATE user32 gdi32 shell32)
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_library(QP_FLTK_LIBRARY fltk REQUIRED)
  pkg_check_modules(QP_X11 REQUIRED IMPORTED_TARGET x11 fontconfig)
  target_link_libraries(qp_platform_ui PRIVATE ${QP_FLTK_LIBRARY} PkgConfig::QP_X11
                        PUBLIC Threads::Threads)
endif()

# Viewer window and shell open.

# Opening a file with the desktop's program: cheap, so every user of the logger links it.
add_library(qp_platform_shell STATIC ${QP_PLATFORM}/ShellOpen.cpp)
target_link_libraries(qp_platform_shell PUBLIC qp_platform_base)
if(WIN32)
  target_link_libraries(qp_platform_shell PRIVATE shell32)
else()
  find_package(Threads REQUIRED)
  target_link_libraries(qp_platform_shell PUBLIC Threads::Threads)
endif()

# The window layer. The logger calls it only to show a viewer, so each program chooses at link
# time: the viewer program links the real windows, the service the layer without any, which keeps
# the toolkit and the display libraries out of a daemon.
add_library(qp_platform_ui STATIC
  common/ViewerApplication.cpp
  ${QP_PLATFORM}/ViewerWindow.cpp)
target_link_libraries(qp_platform_ui PUBLIC qp_platform_base)
if(WIN32)
  target_link_libraries(qp_platform_ui PRIVATE user32 gdi32)
else()
  find_package(PkgConfig REQUIRED)
  find_library(QP_FLTK_LIBRARY fltk REQUIRED)
  pkg_check_modules(QP_X11 REQUIRED IMPORTED_TARGET x11 fontconfig)
  target_link_libraries(qp_platform_ui PRIVATE ${QP_FLTK_LIBRARY} PkgConfig::QP_X11
                        PUBLIC Threads::Threads)
endif()

add_library(qp_platform_nowindow STATIC common/NoViewerWindow.cpp)
target_link_libraries(qp_platform_nowindow PUBLIC qp_platform_base)

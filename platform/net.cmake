# Socket stack: BSD sockets on Linux, wsock32.dll loaded at run time on Windows.
add_library(qp_platform_net STATIC
  common/SocketStack.cpp
  common/IPv4Address.cpp
  common/InternetChecksum.cpp
  common/WinsockErrors.cpp)
if(WIN32)
  target_sources(qp_platform_net PRIVATE win32/SocketStackWinsock.cpp win32/TickClockWin32.cpp)
else()
  target_sources(qp_platform_net PRIVATE
    posix/SocketStackPosix.cpp
    posix/ErrnoToWinsock.cpp
    posix/IcmpStandIn.cpp
    posix/RawImage.cpp
    posix/TickClockPosix.cpp)
endif()
target_link_libraries(qp_platform_net PUBLIC qp_platform_base)

# What the service host needs of the system: the service manager or systemd, the timer and main
# loop, the event log, dialogs.
add_library(qp_platform_service STATIC common/Timer.cpp)
if(WIN32)
  target_sources(qp_platform_service PRIVATE
    win32/ServicePlatform.cpp   # SCM dispatcher, control handler, SetServiceStatus, install
    win32/EventSources.cpp      # the event sources that install registers
    win32/Timer.cpp             # a waitable timer per timer, waited on by the loop
    win32/MessageLoop.cpp       # the main thread's wait over timers and messages, and its quit
    win32/EventLog.cpp
    win32/Dialogs.cpp)
  target_link_libraries(qp_platform_service PUBLIC qp_platform_base advapi32 user32)

  # The message table that the registered event sources name. Nothing refers to a resource, so
  # it would be dropped from a static library: each executable that installs links it itself.
  set(mc_out ${CMAKE_CURRENT_BINARY_DIR}/EventMessages)
  add_custom_command(OUTPUT ${mc_out}/EventMessages.rc ${mc_out}/EventMessages.bin
    COMMAND ${QP_WINDMC} -r ${mc_out} -h ${mc_out} ${CMAKE_CURRENT_SOURCE_DIR}/win32/EventMessages.mc
    DEPENDS win32/EventMessages.mc)
  add_library(qp_event_messages OBJECT ${mc_out}/EventMessages.rc)
  target_include_directories(qp_event_messages PRIVATE ${mc_out})
else()
  find_package(Threads REQUIRED)
  target_sources(qp_platform_service PRIVATE
    posix/ServicePlatform.cpp   # signal dispatcher
    posix/SystemdNotify.cpp     # sd_notify, with libsystemd loaded only under systemd
    posix/ServiceManager.cpp    # systemd unit install and uninstall
    posix/UnitFile.cpp          # the unit's text and the paths systemd can run
    posix/LogAccess.cpp         # whether the unit's service can keep its log
    posix/Systemctl.cpp         # telling systemd
    posix/PingGroupRange.cpp    # whether the unit needs the raw socket's capability
    posix/Timer.cpp             # timerfd + eventfd loop
    posix/EventLog.cpp
    posix/Dialogs.cpp)
  target_link_libraries(qp_platform_service PUBLIC qp_platform_base Threads::Threads)
endif()

# Every program is hardened as Debian builds its own (dpkg-buildflags with hardening=+all):
# the stack protector, format checks, _FORTIFY_SOURCE where the optimiser can apply it, full
# RELRO with immediate binding, and position-independent executables; control-flow marking too,
# although the system's own start files carry none. The Windows programs get the stack protector
# and a loader that places them at random, in memory that is never executable as code.
if(WIN32)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong>")
  # With -static the driver links the protector's run time into the program.
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(-Wl,--high-entropy-va)
  endif()
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong;-fcf-protection;-Wformat;-Werror=format-security>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
# Fortifying needs the optimiser, and its checked copies of the C library's functions would hide
# the calls from a sanitizer's own checks.
if(NOT QP_SANITIZE)
  add_compile_options(
    "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

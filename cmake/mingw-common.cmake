# Shared part of the two mingw-w64 toolchains; QP_MINGW_TRIPLE is set by the including file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QP_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QP_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QP_MINGW_TRIPLE}-windres)
set(QP_WINDMC ${QP_MINGW_TRIPLE}-windmc)  # message tables
set(CMAKE_FIND_ROOT_PATH /usr/${QP_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Without the static runtime the .exe needs three DLLs beside it and dies silently under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

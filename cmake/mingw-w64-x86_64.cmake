# Cross-building for 64-bit Windows with Debian's MinGW-w64, the variant with POSIX threads
# (g++-mingw-w64-x86-64-posix), whose C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VK_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW-w64 tree only, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The window: Qt for Windows from scripts/windows-qt (VK_WINDOWS_QT names its folder), found the
# way Qt's own toolchain file finds it, with the Linux Qt's moc, rcc and uic as host tools.
if(VK_WINDOWS_QT)
  list(PREPEND CMAKE_PREFIX_PATH "${VK_WINDOWS_QT}/lib/cmake")
  list(PREPEND CMAKE_FIND_ROOT_PATH "${VK_WINDOWS_QT}")
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

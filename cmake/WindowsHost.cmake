# Cross-compiles the Windows host and its test engine with mingw-w64 when the
# cross compiler is installed. The result lands in ${DEXARO_WINDOWS_HOST_DIR}.
include(ExternalProject)

find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
set(DEXARO_WINDOWS_HOST_DIR ${PROJECT_BINARY_DIR}/windows-host/bin)
if(MINGW_CXX)
  ExternalProject_Add(windows_host
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/host/windows
    BINARY_DIR ${PROJECT_BINARY_DIR}/windows-host
    CMAKE_ARGS -G Ninja
               -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
               -DCMAKE_BUILD_TYPE=Release
               -DDEXARO_TEST_ENGINE_DIR=${PROJECT_SOURCE_DIR}/tests/host/windows/engine
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  set(DEXARO_HAVE_WINDOWS_HOST ON)
else()
  message(STATUS "mingw-w64 not found: the Windows host is not built")
  set(DEXARO_HAVE_WINDOWS_HOST OFF)
endif()

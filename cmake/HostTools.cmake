# The build-time programs of tools/host, built natively with the host's
# compiler and zlib as a project of their own, before anything that needs
# them. BUILD_ALWAYS lets the native build notice edits to their sources; it
# is quick when nothing changed.
include(ExternalProject)

set(NORVANE_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(NORVANE_PRODUCT_GENERATOR ${NORVANE_HOST_TOOLS_DIR}/norvane-make-product)
set(NORVANE_ARCHIVE_CHECKER ${NORVANE_HOST_TOOLS_DIR}/norvane-check-archive
  CACHE INTERNAL "the native norvane-check-archive")
set(NORVANE_EXIT_CODE_PRINTER ${NORVANE_HOST_TOOLS_DIR}/norvane-exit-codes
  CACHE INTERNAL "the native norvane-exit-codes, which prints installation/ExitCodes.h's tables")
set(NORVANE_HOST_TOOLS_TESTS ${NORVANE_HOST_TOOLS_DIR}/tests/host_tools_tests)

find_program(NORVANE_HOST_CXX NAMES g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(NORVANE_HOST_CC NAMES gcc REQUIRED NO_CMAKE_FIND_ROOT_PATH)

ExternalProject_Add(norvane_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/host
  BINARY_DIR ${NORVANE_HOST_TOOLS_DIR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=${NORVANE_HOST_CC}
    -DCMAKE_CXX_COMPILER=${NORVANE_HOST_CXX}
    -DNORVANE_MINIZIP_DIR=${NORVANE_MINIZIP_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${NORVANE_HOST_TOOLS_DIR}
    --target norvane-make-product norvane-check-archive norvane-exit-codes host_tools_tests
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${NORVANE_PRODUCT_GENERATOR} ${NORVANE_ARCHIVE_CHECKER} ${NORVANE_EXIT_CODE_PRINTER}
    ${NORVANE_HOST_TOOLS_TESTS}
  USES_TERMINAL_BUILD ON)

# Native tests run as they are: a plain path, not a target, so that CTest
# does not start them through Wine.
add_test(NAME host_tools_tests COMMAND ${NORVANE_HOST_TOOLS_TESTS} --gtest_color=no
  WORKING_DIRECTORY ${NORVANE_HOST_TOOLS_DIR}/tests)

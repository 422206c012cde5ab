# Test executables are Windows programs; CTest starts each one once, through
# the build's Wine wrapper (one Wine process per executable, not per case).
set(NORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_SOURCE_DIR}/tools/wine-exec.sh.in ${CMAKE_BINARY_DIR}/wine-exec.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-exec.sh)

# norvane_add_test(NAME name SOURCES ... [LIBS ...] [GUI] [TIMEOUT seconds])
#   A GoogleTest executable run under Wine. GUI marks a test that makes
#   windows (it runs under the test command's Xvfb display either way).
function(norvane_add_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} norvane_test_main)
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-exec.sh)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_GUI)
    set_tests_properties(${T_NAME} PROPERTIES LABELS gui)
  endif()
endfunction()

# norvane_use_product_archive(target): the test reads the build's product
# archive file, named by NORVANE_PRODUCT_ARCHIVE_PATH in the form the Wine
# process sees it (drive Z: is the Unix root).
function(norvane_use_product_archive target)
  string(REPLACE "/" "\\\\" winePath "Z:${NORVANE_PRODUCT_ARCHIVE_FILE}")
  target_compile_definitions(${target} PRIVATE "NORVANE_PRODUCT_ARCHIVE_PATH=\"${winePath}\"")
  add_dependencies(${target} norvane_product_archive)
endfunction()

# Third-party code: all of it comes from Debian's packages, none is kept in
# the repository. tools/bootstrap.sh installs the packages.

# zlib: Debian's libz-mingw-w64-dev. Name the static archive itself: a plain
# -lz would pick the import library libz.dll.a and tie the program to zlib1.dll.
find_file(NORVANE_ZLIB_ARCHIVE libz.a PATHS /usr/${NORVANE_TRIPLET}/lib NO_DEFAULT_PATH REQUIRED)
add_library(zlib_static STATIC IMPORTED GLOBAL)
set_target_properties(zlib_static PROPERTIES
  IMPORTED_LOCATION ${NORVANE_ZLIB_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES /usr/${NORVANE_TRIPLET}/include)

# minizip 1.1: Debian's minizip source package, unpacked with its patches.
# Only the unzip side and the generic I/O layer: the reader hands minizip its
# own file hooks, so iowin32.c is not needed.
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/tools/fetch-minizip.sh ${CMAKE_BINARY_DIR}/_deps/minizip
  OUTPUT_VARIABLE NORVANE_MINIZIP_DIR
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE minizipFetchResult)
if(NOT minizipFetchResult EQUAL 0 OR NOT EXISTS ${NORVANE_MINIZIP_DIR}/unzip.c)
  message(FATAL_ERROR "minizip source not available (run tools/bootstrap.sh first)")
endif()
set(NORVANE_MINIZIP_DIR ${NORVANE_MINIZIP_DIR} CACHE INTERNAL "unpacked minizip source")
add_library(minizip STATIC ${NORVANE_MINIZIP_DIR}/unzip.c ${NORVANE_MINIZIP_DIR}/ioapi.c)
target_include_directories(minizip SYSTEM PUBLIC ${NORVANE_MINIZIP_DIR})
target_link_libraries(minizip PUBLIC zlib_static)
target_compile_options(minizip PRIVATE -w -O2)

# GoogleTest: Debian's googletest package ships the sources.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)

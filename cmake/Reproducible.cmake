# Reproducible output: one commit gives the same NorvaneSetup.exe and
# Norvane.exe, byte for byte, whatever the folder and the time of the build.
# tools/check-reproducible.sh builds twice and compares. Every flag for it
# lives here.
#
# - The PE header's link time stamp is written as 0 instead of the time of the
#   link. The optional header's checksum, which the linker computes over the
#   whole file, then follows from the bytes alone.
# - Source and build folder paths are written relative wherever the compiler
#   would embed them: __FILE__ and assertion messages (macro prefix map),
#   debug information (debug prefix map). -ffile-prefix-map sets both. The
#   build folder may lie inside the source folder; GCC takes the last matching
#   map, so it comes second.
# - The resource compiler writes no time stamp into its resource directory,
#   and the payload object (.incbin of the archive) has no debug information
#   in a release build; neither needs a flag.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/>")

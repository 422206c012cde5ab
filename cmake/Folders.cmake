# norvane_folder_includes(target PUBLIC|INTERFACE folder...)
#   Makes "<folder>/Header.h" includable for target and for whatever links
#   it, and for nothing else. Each folder gets an include root of its own in
#   the build tree, holding only a link to that folder, so a source reaches
#   the headers of exactly the targets it links: an include of a folder the
#   target does not link fails to compile. folder is relative to the project
#   root and may be nested (tests/support).
function(norvane_folder_includes target scope)
  foreach(folder ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()

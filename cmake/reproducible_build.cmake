# Two builds of one commit give the same bytes, wherever and whenever they run: paths of
# the build machine are written relative to the tree, and the PE header carries no time.
# The build folder is mapped last, so it wins where it lies inside the tree.
add_compile_options(
  "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
  "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

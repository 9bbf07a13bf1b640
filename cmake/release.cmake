# What a release needs from every build: output that does not depend on where or when it
# was built, and the install rules for a user's machine.
include(${CMAKE_CURRENT_LIST_DIR}/reproducible_build.cmake)
# The install rules name targets, so they are made once every folder has been read.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/cmake/install.cmake)

# `cmake --install` for one user: the plug-in goes where Linux hosts look for VST 2.4
# plug-ins (the first folder of $VST_PATH, else ~/.vst), korven-render to <prefix>/bin.
# `cmake --build <build> --target uninstall` removes what install_manifest.txt lists.
if(WIN32)
  return()  # Windows users copy the DLL into their host's VST folder (README.txt)
endif()

install(CODE [[
  if(NOT "$ENV{VST_PATH}" STREQUAL "")
    string(REPLACE ":" ";" korven_vst_folders "$ENV{VST_PATH}")
    list(GET korven_vst_folders 0 korven_vst_folder)
  elseif(NOT "$ENV{HOME}" STREQUAL "")
    set(korven_vst_folder "$ENV{HOME}/.vst")
  else()
    message(FATAL_ERROR "Neither VST_PATH nor HOME is set: no folder to install the plug-in in")
  endif()
  if(NOT IS_ABSOLUTE "${korven_vst_folder}")
    message(FATAL_ERROR "VST_PATH's first folder '${korven_vst_folder}' is not an absolute path")
  endif()
  set(korven_plugin "$<TARGET_FILE:KorvenTransientShaper>")
  get_filename_component(korven_plugin_name "${korven_plugin}" NAME)
  # A link in the way is replaced, never written through.
  if(IS_SYMLINK "$ENV{DESTDIR}${korven_vst_folder}/${korven_plugin_name}")
    file(REMOVE "$ENV{DESTDIR}${korven_vst_folder}/${korven_plugin_name}")
  endif()
  file(INSTALL DESTINATION "${korven_vst_folder}" TYPE MODULE FILES "${korven_plugin}")
]])

if(TARGET korven-render)
  install(TARGETS korven-render RUNTIME DESTINATION bin)
endif()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the files the last install put in place")

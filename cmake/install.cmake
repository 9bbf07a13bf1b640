# `cmake --install` for one user: the VST 2.4 plug-in goes where Linux hosts look for it
# (the first folder of $VST_PATH, else ~/.vst), the LV2 bundle where LV2 hosts look (the
# first folder of $LV2_PATH, else ~/.lv2), korven-render to <prefix>/bin. Both folders are
# decided when the install runs. `cmake --build <build> --target uninstall` removes what
# install_manifest.txt lists.
if(WIN32)
  return()  # Windows users copy the DLL into their host's VST folder (README.txt)
endif()

# The first folder of the search path variable <variable>, else $HOME/<fallback>, into <out>.
install(CODE [[
  function(korven_plugin_folder out variable fallback)
    if(NOT "$ENV{${variable}}" STREQUAL "")
      string(REPLACE ":" ";" folders "$ENV{${variable}}")
      list(GET folders 0 folder)
    elseif(NOT "$ENV{HOME}" STREQUAL "")
      set(folder "$ENV{HOME}/${fallback}")
    else()
      message(FATAL_ERROR "Neither ${variable} nor HOME is set: no folder to install the plug-in in")
    endif()
    if(NOT IS_ABSOLUTE "${folder}")
      message(FATAL_ERROR "${variable}'s first folder '${folder}' is not an absolute path")
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
  endfunction()
  # A link in the way is replaced, never written through.
  function(korven_remove_link path)
    if(IS_SYMLINK "$ENV{DESTDIR}${path}")
      file(REMOVE "$ENV{DESTDIR}${path}")
    endif()
  endfunction()
]])

install(CODE [[
  korven_plugin_folder(korven_vst_folder VST_PATH .vst)
  set(korven_plugin "$<TARGET_FILE:KorvenTransientShaper>")
  get_filename_component(korven_plugin_name "${korven_plugin}" NAME)
  korven_remove_link("${korven_vst_folder}/${korven_plugin_name}")
  file(INSTALL DESTINATION "${korven_vst_folder}" TYPE MODULE FILES "${korven_plugin}")
]])

# The LV2 bundle: the descriptions, the plug-in module and, when it is built, the UI module.
set(korven_lv2_bundle_modules "$<TARGET_FILE:${KORVEN_PRODUCT_NAME}_lv2>")
set(korven_lv2_bundle_targets korven_lv2_bundle ${KORVEN_PRODUCT_NAME}_lv2)
if(TARGET ${KORVEN_PRODUCT_NAME}_lv2_ui)
  list(APPEND korven_lv2_bundle_modules "$<TARGET_FILE:${KORVEN_PRODUCT_NAME}_lv2_ui>")
  list(APPEND korven_lv2_bundle_targets ${KORVEN_PRODUCT_NAME}_lv2_ui)
endif()
# Everything the bundle holds, for a build of only what ships (scripts/package).
add_custom_target(korven_lv2_bundle_complete DEPENDS ${korven_lv2_bundle_targets})
install(CODE "set(korven_lv2_bundle_name \"${KORVEN_LV2_BUNDLE_NAME}\")
  set(korven_lv2_bundle_texts \"${KORVEN_LV2_DESCRIPTIONS}\")
  set(korven_lv2_bundle_modules \"${korven_lv2_bundle_modules}\")")
install(CODE [[
  korven_plugin_folder(korven_lv2_folder LV2_PATH .lv2)
  set(korven_bundle "${korven_lv2_folder}/${korven_lv2_bundle_name}")
  korven_remove_link("${korven_bundle}")
  foreach(korven_file ${korven_lv2_bundle_texts} ${korven_lv2_bundle_modules})
    get_filename_component(korven_file_name "${korven_file}" NAME)
    korven_remove_link("${korven_bundle}/${korven_file_name}")
  endforeach()
  file(INSTALL DESTINATION "${korven_bundle}" TYPE FILE FILES ${korven_lv2_bundle_texts})
  file(INSTALL DESTINATION "${korven_bundle}" TYPE MODULE FILES ${korven_lv2_bundle_modules})
  # The bundle's folder is ours too: listed after its files, it goes once they are gone.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${korven_bundle}")
]])

if(TARGET korven-render)
  install(TARGETS korven-render RUNTIME DESTINATION bin)
endif()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the files the last install put in place")

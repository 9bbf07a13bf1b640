# Every source folder is one layer and one library. A folder's CMakeLists.txt names its
# sources and the layers it may use with korven_layer(); the libraries are then made by
# korven_add_core(), once per build variant (the shipped plug-in, the fault-injection
# test build), each linked only to the layers its folder names. Which folder may include
# which is checked by tests/layers/check_layers.py, at build time and as a test.

# korven_layer(<name> [SOURCES ...] [USES <layers>...] [SYSTEM_LIBRARIES ...]
#              [OBJECTS <objects built elsewhere>...] [OBJECT_TARGET <target building them>]
#              [DEFINITIONS <the layer's own compile definitions>...])
# A layer without compiled sources becomes an interface library (headers only).
function(korven_layer name)
  cmake_parse_arguments(ARG "" "OBJECT_TARGET" "SOURCES;USES;SYSTEM_LIBRARIES;OBJECTS;DEFINITIONS" ${ARGN})
  set(sources)
  foreach(source ${ARG_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND sources ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORVEN_LAYERS ${name})
  set_property(GLOBAL PROPERTY KORVEN_LAYER_${name}_SOURCES ${sources})
  set_property(GLOBAL PROPERTY KORVEN_LAYER_${name}_USES ${ARG_USES})
  set_property(GLOBAL PROPERTY KORVEN_LAYER_${name}_SYSTEM ${ARG_SYSTEM_LIBRARIES})
  set_property(GLOBAL PROPERTY KORVEN_LAYER_${name}_OBJECTS ${ARG_OBJECTS})
  set_property(GLOBAL PROPERTY KORVEN_LAYER_${name}_OBJECT_TARGET ${ARG_OBJECT_TARGET})
  set_property(GLOBAL PROPERTY KORVEN_LAYER_${name}_DEFINITIONS ${ARG_DEFINITIONS})
endfunction()

# korven_add_module_sources(MODULE <module> EXPORTS <version script> <sources>... USES <layers>...):
# sources of one loadable module only (its exported entry point), so that test programs
# keep their own main. <module> names the module for korven_add_plugin; the version script
# (beside the calling CMakeLists.txt) lists what that module exports.
function(korven_add_module_sources)
  cmake_parse_arguments(ARG "" "MODULE;EXPORTS" "USES" ${ARGN})
  if(NOT ARG_MODULE OR NOT ARG_EXPORTS)
    message(FATAL_ERROR "korven_add_module_sources needs MODULE and EXPORTS")
  endif()
  foreach(source ${ARG_UNPARSED_ARGUMENTS})
    get_filename_component(path ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KORVEN_MODULE_${ARG_MODULE}_SOURCES ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORVEN_MODULE_${ARG_MODULE}_USES ${ARG_USES})
  get_filename_component(exports ${ARG_EXPORTS} ABSOLUTE)
  set_property(GLOBAL PROPERTY KORVEN_MODULE_${ARG_MODULE}_EXPORTS ${exports})
endfunction()

function(korven_has_compiled_sources out)
  set(found FALSE)
  foreach(source ${ARGN})
    if(source MATCHES "\\.(c|cpp)$")
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# korven_add_core(<name> [DEFINITIONS defs...]): one library per layer for this variant,
# named korven_<layer><suffix> (suffix: what follows "korven_core" in name), and <name>,
# an interface library of them all for the tests.
function(korven_add_core name)
  cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
  string(REPLACE "korven_core" "" suffix ${name})
  get_property(layers GLOBAL PROPERTY KORVEN_LAYERS)
  foreach(layer ${layers})
    set(target korven_${layer}${suffix})
    get_property(sources GLOBAL PROPERTY KORVEN_LAYER_${layer}_SOURCES)
    get_property(uses GLOBAL PROPERTY KORVEN_LAYER_${layer}_USES)
    get_property(system GLOBAL PROPERTY KORVEN_LAYER_${layer}_SYSTEM)
    get_property(objects GLOBAL PROPERTY KORVEN_LAYER_${layer}_OBJECTS)
    get_property(object_target GLOBAL PROPERTY KORVEN_LAYER_${layer}_OBJECT_TARGET)
    get_property(own_definitions GLOBAL PROPERTY KORVEN_LAYER_${layer}_DEFINITIONS)
    set(links)
    foreach(used ${uses})
      list(APPEND links korven_${used}${suffix})
    endforeach()
    korven_has_compiled_sources(compiled ${sources})
    if(compiled OR objects)
      add_library(${target} STATIC ${sources} ${objects})
      target_include_directories(${target} PUBLIC ${KORVEN_SOURCE_ROOT} ${KORVEN_GENERATED_ROOT})
      target_compile_definitions(${target} PUBLIC ${ARG_DEFINITIONS} PRIVATE ${own_definitions})
      target_link_libraries(${target} PUBLIC ${links} ${system})
      if(NOT WIN32)
        target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
      endif()
      if(object_target)
        add_dependencies(${target} ${object_target})
      endif()
      add_dependencies(${target} korven_layer_check)
    else()
      add_library(${target} INTERFACE)
      target_include_directories(${target} INTERFACE ${KORVEN_SOURCE_ROOT} ${KORVEN_GENERATED_ROOT})
      target_compile_definitions(${target} INTERFACE ${ARG_DEFINITIONS})
      target_link_libraries(${target} INTERFACE ${links} ${system})
    endif()
  endforeach()
  add_library(${name} INTERFACE)
  foreach(layer ${layers})
    target_link_libraries(${name} INTERFACE korven_${layer}${suffix})
  endforeach()
endfunction()

# korven_add_plugin(<target> <core> MODULE <module> [OUTPUT_NAME <file name>]
#                   [DIRECTORY <folder>]): the loadable module hosts open, made of <module>'s
# entry point and the layers it uses in <core>'s variant. The file is <target> (or
# OUTPUT_NAME) in the build folder (or DIRECTORY).
function(korven_add_plugin name core)
  cmake_parse_arguments(ARG "" "MODULE;OUTPUT_NAME;DIRECTORY" "" ${ARGN})
  if(NOT ARG_MODULE)
    message(FATAL_ERROR "korven_add_plugin needs MODULE")
  endif()
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
  string(REPLACE "korven_core" "" suffix ${core})
  get_property(module_sources GLOBAL PROPERTY KORVEN_MODULE_${ARG_MODULE}_SOURCES)
  get_property(module_uses GLOBAL PROPERTY KORVEN_MODULE_${ARG_MODULE}_USES)
  get_property(module_exports GLOBAL PROPERTY KORVEN_MODULE_${ARG_MODULE}_EXPORTS)
  add_library(${name} MODULE ${module_sources})
  foreach(used ${module_uses})
    target_link_libraries(${name} PRIVATE korven_${used}${suffix})
  endforeach()
  if(NOT WIN32)
    target_compile_options(${name} PRIVATE -fvisibility=hidden)
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_DIRECTORY})
  if(WIN32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    # -z now: every symbol is bound at load, so no first call into the plug-in needs the
    # lazy binder's stack (a host thread may arrive with almost none left).
    target_link_options(${name} PRIVATE -Wl,-z,nodelete -Wl,-z,now -Wl,-z,defs
      -Wl,--version-script=${module_exports})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${module_exports})
  endif()
endfunction()

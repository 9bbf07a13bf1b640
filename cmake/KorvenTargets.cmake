# Every subsystem folder appends its sources to KORVEN_SOURCES (and objects built by
# other compilers to KORVEN_EXTRA_OBJECTS); from that one list we build the shipped
# plug-in, any test variant of it, and the static library the unit tests link.

function(korven_add_sources)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KORVEN_SOURCES ${path})
  endforeach()
endfunction()

# Sources of the loadable module only (the exported entry point).
function(korven_add_module_sources)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KORVEN_MODULE_SOURCES ${path})
  endforeach()
endfunction()

# korven_add_extra_objects(<objects...> [TARGET <custom target that builds them>]): the
# target is made a dependency of everything that links the objects.
function(korven_add_extra_objects)
  cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KORVEN_EXTRA_OBJECTS ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_TARGET)
    set_property(GLOBAL APPEND PROPERTY KORVEN_EXTRA_OBJECT_TARGETS ${ARG_TARGET})
  endif()
endfunction()

function(korven_depend_on_extra_objects target)
  get_property(extra_targets GLOBAL PROPERTY KORVEN_EXTRA_OBJECT_TARGETS)
  if(extra_targets)
    add_dependencies(${target} ${extra_targets})
  endif()
endfunction()

# Libraries a subsystem's platform code needs, e.g. korven_add_platform_libraries(cairo).
function(korven_add_platform_libraries)
  set_property(GLOBAL APPEND PROPERTY KORVEN_PLATFORM_LIBRARIES ${ARGN})
endfunction()

# Platform libraries the plug-in links on each target.
function(korven_link_platform target)
  get_property(libraries GLOBAL PROPERTY KORVEN_PLATFORM_LIBRARIES)
  if(WIN32)
    target_link_libraries(${target} PUBLIC ${libraries} user32 gdi32 gdiplus winhttp shell32 ole32 advapi32 wintrust crypt32 msimg32)
  else()
    target_link_libraries(${target} PUBLIC ${libraries} pthread)
  endif()
endfunction()

# korven_add_core(<name> [DEFINITIONS defs...]): object library plus a static library of it.
function(korven_add_core name)
  cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
  get_property(sources GLOBAL PROPERTY KORVEN_SOURCES)
  add_library(${name}_objects OBJECT ${sources})
  target_include_directories(${name}_objects PUBLIC ${KORVEN_SOURCE_ROOT})
  target_compile_definitions(${name}_objects PUBLIC ${ARG_DEFINITIONS})
  if(NOT WIN32)
    target_compile_options(${name}_objects PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  endif()
  get_property(extra GLOBAL PROPERTY KORVEN_EXTRA_OBJECTS)
  add_library(${name} STATIC $<TARGET_OBJECTS:${name}_objects> ${extra})
  korven_depend_on_extra_objects(${name})
  target_include_directories(${name} PUBLIC ${KORVEN_SOURCE_ROOT})
  target_compile_definitions(${name} PUBLIC ${ARG_DEFINITIONS})
  korven_link_platform(${name})
endfunction()

# korven_add_plugin(<output name> <core>): the loadable module hosts open.
function(korven_add_plugin name core)
  get_property(extra GLOBAL PROPERTY KORVEN_EXTRA_OBJECTS)
  get_property(module_sources GLOBAL PROPERTY KORVEN_MODULE_SOURCES)
  add_library(${name} MODULE ${module_sources} $<TARGET_OBJECTS:${core}_objects> ${extra})
  korven_depend_on_extra_objects(${name})
  target_include_directories(${name} PRIVATE ${KORVEN_SOURCE_ROOT})
  get_target_property(defs ${core}_objects INTERFACE_COMPILE_DEFINITIONS)
  if(defs)
    target_compile_definitions(${name} PRIVATE ${defs})
  endif()
  if(NOT WIN32)
    target_compile_options(${name} PRIVATE -fvisibility=hidden)
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  korven_link_platform(${name})
  if(WIN32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    # -z now: every symbol is bound at load, so no first call into the plug-in needs the
    # lazy binder's stack (a host thread may arrive with almost none left).
    target_link_options(${name} PRIVATE -Wl,-z,nodelete -Wl,-z,now -Wl,-z,defs
      -Wl,--version-script=${KORVEN_SOURCE_ROOT}/plugin/exports.map)
  endif()
endfunction()

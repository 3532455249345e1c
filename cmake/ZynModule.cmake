# zyn_module(<target> LIBRARY <library> LOADER <source> INTERFACE <header> <macro>
#            SOURCES <sources...> [DEPS <targets...>])
# Builds <sources> (under the folder of <library>, left out of the library itself) as a shared
# module that <library> loads on first use through ZynModuleLoader
# (platform/windows/ModuleLoader.h): the outside libraries the module links (DEPS) are then
# neither mapped nor relocated by a program that never needs them. The module exports one
# symbol, its factory. <source>, the library's file that loads it, is told where the module
# is (ZYN_MODULE_NAME, ZYN_MODULE_BUILD_PATH, ZYN_MODULE_BUILD_ROOT, ZYN_MODULE_FROM_BINDIR,
# ZYN_MODULE_INSTALL_DIR): in this build tree for the programs of this build tree alone, in
# the installed library folder (from the program's bin folder, then at the configured prefix).
# The loader and the module agree on <header>, the interface between them, by a number made
# from the header's text and given to both as <macro>: any change to the header changes it
# (the header is a configure dependency), so a module built against another version of the
# header is refused after loading. Nobody raises a number by hand. The module is built whenever the library is,
# installed into <libdir>/zynedit, and a program built against the installed package gets
# that folder as a run path.
function(zyn_module target)
  cmake_parse_arguments(ARG "" "LIBRARY;LOADER" "SOURCES;DEPS;INTERFACE" ${ARGN})
  list(LENGTH ARG_INTERFACE interface_words)
  if(NOT interface_words EQUAL 2)
    message(FATAL_ERROR "zyn_module(${target}): INTERFACE <header> <macro> is needed")
  endif()
  list(GET ARG_INTERFACE 0 interface_header)
  list(GET ARG_INTERFACE 1 interface_macro)
  get_filename_component(interface_header ${interface_header} ABSOLUTE)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${interface_header})
  file(SHA256 ${interface_header} interface_hash)
  # Seven hex digits: a positive int on both sides.
  string(SUBSTRING ${interface_hash} 0 7 interface_hash)
  math(EXPR interface_number "0x${interface_hash}")
  set_property(SOURCE ${ARG_LOADER} ${ARG_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS
    ${interface_macro}=${interface_number})
  # The module's sources are its own, not the library's.
  get_target_property(library_sources ${ARG_LIBRARY} SOURCES)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(full ${src} ABSOLUTE)
    list(REMOVE_ITEM library_sources ${full})
  endforeach()
  set_property(TARGET ${ARG_LIBRARY} PROPERTY SOURCES ${library_sources})

  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  # One symbol leaves the module: its factory.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT ZYN_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  # Whatever links the library has the module built beside it.
  add_dependencies(${ARG_LIBRARY} ${target})
  set_property(GLOBAL APPEND PROPERTY ZYN_MODULE_TARGETS ${target})

  set(module_dir ${CMAKE_INSTALL_LIBDIR}/zynedit)
  if(IS_ABSOLUTE "${module_dir}")
    set(module_full ${module_dir})
  else()
    set(module_full ${CMAKE_INSTALL_PREFIX}/${module_dir})
  endif()
  file(RELATIVE_PATH from_bindir /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${module_dir})
  set_property(GLOBAL PROPERTY ZYN_MODULES_FROM_BINDIR ${from_bindir})
  set_property(SOURCE ${ARG_LOADER} APPEND PROPERTY COMPILE_DEFINITIONS
    ZYN_MODULE_NAME="$<TARGET_FILE_NAME:${target}>"
    ZYN_MODULE_BUILD_PATH="$<TARGET_FILE:${target}>"
    ZYN_MODULE_BUILD_ROOT="${PROJECT_BINARY_DIR}"
    ZYN_MODULE_FROM_BINDIR="${from_bindir}"
    ZYN_MODULE_INSTALL_DIR="${module_full}")

  # Installed into the library folder; a program built against the installed package finds it
  # through the run path the package links into it (cmake/ZynPackage.cmake).
  install(TARGETS ${target} LIBRARY DESTINATION ${module_dir})
  get_property(dirs GLOBAL PROPERTY ZYN_PACKAGE_MODULE_DIRS)
  if(NOT module_dir IN_LIST dirs)
    set_property(GLOBAL APPEND PROPERTY ZYN_PACKAGE_MODULE_DIRS ${module_dir})
  endif()
  if(IS_ABSOLUTE "${module_dir}")
    set(rpath ${module_dir})
  else()
    set(rpath $<INSTALL_PREFIX>/${module_dir})
  endif()
  target_link_options(${ARG_LIBRARY} INTERFACE $<INSTALL_INTERFACE:-Wl,-rpath,${rpath}>)
endfunction()

# zyn_library(<target> [DEPS <targets...>])
# Builds every .cpp of the calling folder (recursively) into one static library. Headers are
# reached from the project root, e.g. #include "platform/dom/Node.h", in the source tree and
# in an installed tree alike (include/zynedit/platform/dom/Node.h). Every library joins the
# installed package as zynedit::<leaf> (zyn_dom: zynedit::dom) with its headers, its DEPS
# and the outside packages its DEPS name (see cmake/README.md).
function(zyn_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    set_property(GLOBAL APPEND PROPERTY ZYN_LIBRARIES ${target})
  else()
    # Headers only, so far.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_features(${target} ${scope} cxx_std_20)
  if(hdrs)
    target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${hdrs})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${target} ${scope} ${ARG_DEPS})
    _zyn_note_outside_files(${ARG_DEPS})
  endif()
  # A sanitized library needs the sanitizer runtimes in every program that links it; in the
  # tree add_link_options already gives them, an installed package carries them itself.
  if(ZYN_SANITIZE)
    target_link_options(${target} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()
  string(REGEX REPLACE "^zyn_" "" leaf ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${leaf})
  add_library(zynedit::${leaf} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY ZYN_PACKAGE_LIBRARIES ${target})
endfunction()

# zyn_all: every library of the project, linked in layer order, top first (the folders are
# added bottom to top, CMakeLists.txt), with no group around them: a library that calls into
# one above it, a cycle, fails the link of every program instead of passing unseen.
# Installed, it is zynedit::zynedit.
function(zyn_make_all_target)
  get_property(libs GLOBAL PROPERTY ZYN_LIBRARIES)
  get_property(all GLOBAL PROPERTY ZYN_PACKAGE_LIBRARIES)
  add_library(zyn_all INTERFACE)
  set(top_first ${libs})
  list(REVERSE top_first)
  # Installed, the list names the package's targets (zyn_dom: zynedit::dom).
  foreach(lib IN LISTS top_first)
    get_target_property(name ${lib} EXPORT_NAME)
    target_link_libraries(zyn_all INTERFACE "$<BUILD_INTERFACE:${lib}>" "$<INSTALL_INTERFACE:zynedit::${name}>")
  endforeach()
  # Headers-only libraries carry no archive, only their own dependencies.
  foreach(lib IN LISTS all)
    if(NOT lib IN_LIST libs)
      target_link_libraries(zyn_all INTERFACE ${lib})
    endif()
  endforeach()
  # The outside packages of the libraries follow them again: a program that also links a
  # library on its own (the tests' support links zyn_windows) would otherwise lose those the
  # libraries need.
  foreach(lib IN LISTS libs)
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(dep AND TARGET ${dep} AND NOT dep MATCHES "^zyn_")
        target_link_libraries(zyn_all INTERFACE $<BUILD_INTERFACE:${dep}>)
      endif()
    endforeach()
  endforeach()
  target_include_directories(zyn_all INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  set_target_properties(zyn_all PROPERTIES EXPORT_NAME zynedit)
  add_library(zynedit::zynedit ALIAS zyn_all)
  foreach(lib IN LISTS libs)
    add_dependencies(zyn_all ${lib})
  endforeach()
endfunction()

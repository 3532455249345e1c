# The installed package: static libraries, headers, product data, the command-line host, the
# CMake package zynedit (zynedit::<leaf> per folder library, zynedit::zynedit for all) and the
# pkg-config file zynedit.pc. Everything here is driven by the libraries zyn_library made and
# by what they link, so a new folder and its outside packages join without edits here; how a
# folder declares an outside package is told in cmake/README.md.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZYN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zynedit)
set(ZYN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zynedit)
set(ZYN_INSTALL_PRODUCTDIR ${CMAKE_INSTALL_DATADIR}/zynedit/product)
# The resource file (dialog templates, strings, ...) that hosts load with ZynResources::loadFile.
set(ZYN_INSTALL_RESOURCEFILE ${CMAKE_INSTALL_DATADIR}/zynedit/zynedit.xml)

# zyn_outside_package(<key> [FIND <find_dependency arguments...>] [PKG_CONFIG <modules...>]
#                     [LIBS <linker flags...>])
# Tells the package how a host finds an outside package that libraries link. <key> is a
# namespace (ICU: every ICU::<x> target) or one whole imported target
# (PkgConfig::GraphicsMagick). FIND: the arguments of find_dependency in the installed
# zyneditConfig.cmake (for a PkgConfig:: key, left out: the modules are looked up again with
# pkg_check_modules). PKG_CONFIG: the modules zynedit.pc requires. LIBS: linker flags for
# zynedit.pc where the package has no pkg-config module.
function(zyn_outside_package key)
  cmake_parse_arguments(ARG "" "" "FIND;PKG_CONFIG;LIBS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZYN_OUTSIDE_KEYS ${key})
  set_property(GLOBAL PROPERTY ZYN_OUTSIDE_FIND_${key} "${ARG_FIND}")
  set_property(GLOBAL PROPERTY ZYN_OUTSIDE_PC_${key} "${ARG_PKG_CONFIG}")
  set_property(GLOBAL PROPERTY ZYN_OUTSIDE_LIBS_${key} "${ARG_LIBS}")
endfunction()

# zyn_product_data(<folder number> [SUBFOLDER <sub-folder number>] <files...>)
# Installs data files that the library reads from the product folder of that number
# (CVykCommon::getProductFolder), under <datadir>/zynedit/product/<folder>/ (the default
# layout of the product root, as getProductFolder names its folders: 0 the root itself, 8
# "work", n "folder<n>"; a host points CVykCommon::setProductRoot there, or
# $ZYNEDIT_PRODUCT_ROOT, or copies the folders into its own root with
# scripts/install-product-data). With SUBFOLDER <m> they go to the sub-folder the library
# joins to it (CVykCommon::getProductSubFolder, "sub<m>/"). Installed as the component
# "product_data" too, so `cmake --install <build> --component product_data` installs them
# alone.
# The table of the folder's data/README.md is what scripts/install-product-data reads:
# each file must stand there with the same folder ("84", or "39, sub-folder 117"), or
# configuring fails, so the two ways of installing put every file in the same place.
function(zyn_product_data number)
  cmake_parse_arguments(ARG "" "SUBFOLDER" "" ${ARGN})
  if(NOT number MATCHES "^[0-9]+$" OR (DEFINED ARG_SUBFOLDER AND NOT ARG_SUBFOLDER MATCHES "^[0-9]+$"))
    message(FATAL_ERROR "zyn_product_data: '${number}' '${ARG_SUBFOLDER}' is not a product folder number")
  endif()
  set(wanted "${number}")
  if(DEFINED ARG_SUBFOLDER)
    string(APPEND wanted ", sub-folder ${ARG_SUBFOLDER}")
  endif()
  set(readme ${CMAKE_CURRENT_SOURCE_DIR}/data/README.md)
  set(table "")
  if(EXISTS ${readme})
    file(STRINGS ${readme} table REGEX "^\\|")
  endif()
  foreach(file IN LISTS ARG_UNPARSED_ARGUMENTS)
    get_filename_component(name ${file} NAME)
    set(listed "")
    foreach(row IN LISTS table)
      if(row MATCHES "^\\|[ \t]*`?([^`| \t]+)`?[ \t]*\\|[ \t]*([0-9]+)(,[ \t]*sub-folder[ \t]+([0-9]+))?[ \t]*\\|")
        if(CMAKE_MATCH_1 STREQUAL name)
          set(listed "${CMAKE_MATCH_2}")
          if(CMAKE_MATCH_4)
            string(APPEND listed ", sub-folder ${CMAKE_MATCH_4}")
          endif()
        endif()
      endif()
    endforeach()
    if(NOT listed STREQUAL wanted)
      message(FATAL_ERROR "zyn_product_data: ${name} must stand in the table of ${readme} "
                          "with product folder \"${wanted}\" (scripts/install-product-data reads it)")
    endif()
  endforeach()
  if(number EQUAL 0)
    set(dir ${ZYN_INSTALL_PRODUCTDIR})
  elseif(number EQUAL 8)
    set(dir ${ZYN_INSTALL_PRODUCTDIR}/work)
  else()
    set(dir ${ZYN_INSTALL_PRODUCTDIR}/folder${number})
  endif()
  if(DEFINED ARG_SUBFOLDER)
    string(APPEND dir /sub${ARG_SUBFOLDER})
  endif()
  install(FILES ${ARG_UNPARSED_ARGUMENTS} DESTINATION ${dir} COMPONENT product_data)
endfunction()

# The outside packages the project uses. A folder that brings a new one adds its line here
# (or in its own CMakeLists.txt, before its zyn_library call); see cmake/README.md.
zyn_outside_package(ICU FIND ICU COMPONENTS uc i18n data PKG_CONFIG icu-uc icu-i18n)
zyn_outside_package(pugixml FIND pugixml PKG_CONFIG pugixml)
zyn_outside_package(nlohmann_json FIND nlohmann_json PKG_CONFIG nlohmann_json)
zyn_outside_package(CURL FIND CURL PKG_CONFIG libcurl)
zyn_outside_package(OpenSSL FIND OpenSSL COMPONENTS Crypto PKG_CONFIG libcrypto)
zyn_outside_package(LibXml2 FIND LibXml2 PKG_CONFIG libxml-2.0)
zyn_outside_package(Threads FIND Threads LIBS -pthread)

# zyn_library notes the file of each imported target it links (where the target is seen), for
# the packages nobody declared.
function(_zyn_note_outside_files)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep} OR NOT dep MATCHES "::")
      continue()
    endif()
    get_target_property(imported ${dep} IMPORTED)
    if(NOT imported)
      continue()
    endif()
    set(file "")
    foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO
                     IMPORTED_LOCATION_NOCONFIG IMPORTED_LOCATION_DEBUG)
      get_target_property(file ${dep} ${property})
      if(file)
        break()
      endif()
    endforeach()
    if(file)
      set_property(GLOBAL PROPERTY ZYN_OUTSIDE_FILE_${dep} "${file}")
    endif()
  endforeach()
endfunction()

# The outside package of an imported target: its key and what the package needs for it, in
# the variables <out>_KEY, <out>_FIND (the CMake lines), <out>_PC and <out>_LIBS.
function(_zyn_outside_of target out)
  get_property(keys GLOBAL PROPERTY ZYN_OUTSIDE_KEYS)
  string(REGEX REPLACE "::.*$" "" namespace "${target}")
  set(key "")
  if(target IN_LIST keys)
    set(key ${target})
  elseif(NOT namespace STREQUAL "PkgConfig" AND namespace IN_LIST keys)
    set(key ${namespace})
  endif()
  set(find "")
  set(pc "")
  set(libs "")
  if(key)
    get_property(args GLOBAL PROPERTY ZYN_OUTSIDE_FIND_${key})
    get_property(pc GLOBAL PROPERTY ZYN_OUTSIDE_PC_${key})
    get_property(libs GLOBAL PROPERTY ZYN_OUTSIDE_LIBS_${key})
    if(args)
      list(JOIN args " " joined)
      set(find "find_dependency(${joined})")
    endif()
  elseif(namespace STREQUAL "PkgConfig")
    # pkg_check_modules(<prefix> ... IMPORTED_TARGET <modules>) keeps what it was asked in
    # a cache entry; the modules are those arguments less its keywords.
    string(REGEX REPLACE "^PkgConfig::" "" prefix "${target}")
    set(key ${target})
    set(pc "${__pkg_config_arguments_${prefix}}")
    list(REMOVE_ITEM pc REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
    if(NOT pc)
      message(WARNING "zynedit package: no pkg-config modules known for ${target}; "
                      "declare them with zyn_outside_package (cmake/README.md)")
    endif()
  else()
    # An undeclared package: found again by its namespace, linked by the file it was found as.
    set(key ${namespace})
    set(find "find_dependency(${namespace})")
    get_property(libs GLOBAL PROPERTY ZYN_OUTSIDE_FILE_${target})
    message(WARNING "zynedit package: ${target} is linked but its package is not declared; "
                    "zynedit.pc names its file. Declare it with zyn_outside_package (cmake/README.md)")
  endif()
  if(namespace STREQUAL "PkgConfig" AND NOT find AND pc)
    string(REGEX REPLACE "^PkgConfig::" "" prefix "${target}")
    list(JOIN pc " " modules)
    set(find "find_dependency(PkgConfig)\nif(NOT TARGET ${target})\n  pkg_check_modules(${prefix} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${modules})\nendif()")
  endif()
  set(${out}_KEY "${key}" PARENT_SCOPE)
  set(${out}_FIND "${find}" PARENT_SCOPE)
  set(${out}_PC "${pc}" PARENT_SCOPE)
  set(${out}_LIBS "${libs}" PARENT_SCOPE)
endfunction()

# Installs everything and writes the package files; called once, after every folder.
function(zyn_install_package)
  get_property(libs GLOBAL PROPERTY ZYN_PACKAGE_LIBRARIES)
  get_property(archives GLOBAL PROPERTY ZYN_LIBRARIES)

  install(TARGETS ${libs} zyn_all EXPORT zyneditTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          FILE_SET HEADERS DESTINATION ${ZYN_INSTALL_INCLUDEDIR}
          INCLUDES DESTINATION ${ZYN_INSTALL_INCLUDEDIR})
  install(EXPORT zyneditTargets NAMESPACE zynedit:: DESTINATION ${ZYN_INSTALL_CMAKEDIR})
  # The resource file goes with the product data (and with its component), its bitmaps and
  # icons beside it in bitmaps/, where it names them.
  get_filename_component(resource_dir ${ZYN_INSTALL_RESOURCEFILE} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/zynedit.xml DESTINATION ${resource_dir} COMPONENT product_data)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/bitmaps/ DESTINATION ${resource_dir}/bitmaps COMPONENT product_data
          FILES_MATCHING PATTERN "*.xpm")

  # What the libraries link from outside the project, each package once, in link order.
  set(keys "")
  set(find_lines "")
  set(pc_requires "")
  set(pc_libs "")
  foreach(lib IN LISTS libs)
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      # A static library's private links reach its users as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(dep IN_LIST libs OR dep MATCHES "^\\$<")
        continue()
      endif()
      # An imported target found in a folder is seen only there; it is known by its name.
      if(TARGET ${dep} OR dep MATCHES "::")
        if(TARGET ${dep})
          get_target_property(aliased ${dep} ALIASED_TARGET)
          if(aliased AND aliased IN_LIST libs)
            continue()
          endif()
        endif()
        _zyn_outside_of(${dep} found)
        if(found_KEY IN_LIST keys)
          continue()
        endif()
        list(APPEND keys ${found_KEY})
        if(found_FIND)
          string(APPEND find_lines "${found_FIND}\n")
        endif()
        list(APPEND pc_requires ${found_PC})
        list(APPEND pc_libs ${found_LIBS})
      elseif(dep MATCHES "^-")
        list(APPEND pc_libs ${dep})
      else()
        list(APPEND pc_libs -l${dep})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES pc_requires)
  list(REMOVE_DUPLICATES pc_libs)

  # zyneditConfig.cmake and its version file.
  set(ZYN_PACKAGE_FIND_DEPENDENCIES "${find_lines}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zyneditConfig.cmake.in
      ${PROJECT_BINARY_DIR}/package/zyneditConfig.cmake
      INSTALL_DESTINATION ${ZYN_INSTALL_CMAKEDIR}
      PATH_VARS ZYN_INSTALL_INCLUDEDIR ZYN_INSTALL_PRODUCTDIR ZYN_INSTALL_RESOURCEFILE)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/zyneditConfigVersion.cmake
      VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/zyneditConfig.cmake
                ${PROJECT_BINARY_DIR}/package/zyneditConfigVersion.cmake
          DESTINATION ${ZYN_INSTALL_CMAKEDIR})

  # zynedit.pc: relocatable (its prefix is found from where the file lies), the archives in
  # layer order, top first, with no group: each calls only those after it.
  set(ZYN_PC_PREFIX "\${pcfiledir}")
  string(REPLACE "/" ";" parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  foreach(part IN LISTS parts)
    if(part)
      string(APPEND ZYN_PC_PREFIX "/..")
    endif()
  endforeach()
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(ZYN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  endif()
  foreach(dir LIBDIR INCLUDEDIR PRODUCTDIR RESOURCEFILE)
    if(dir STREQUAL "LIBDIR")
      set(path "${CMAKE_INSTALL_LIBDIR}")
    else()
      set(path "${ZYN_INSTALL_${dir}}")
    endif()
    if(IS_ABSOLUTE "${path}")
      set(ZYN_PC_${dir} "${path}")
    else()
      set(ZYN_PC_${dir} "\${prefix}/${path}")
    endif()
  endforeach()
  set(ZYN_PC_LIBS "")
  list(REVERSE archives)
  foreach(lib IN LISTS archives)
    string(APPEND ZYN_PC_LIBS " -l$<TARGET_LINKER_FILE_BASE_NAME:${lib}>")
  endforeach()
  set(ZYN_PC_LIBS "-L\${libdir}${ZYN_PC_LIBS}")
  foreach(flag IN LISTS pc_libs)
    string(APPEND ZYN_PC_LIBS " ${flag}")
  endforeach()
  # The folders of the modules the libraries load at run time (zyn_image's picture codec), as
  # run paths of the program, where the loader looks for them.
  get_property(module_dirs GLOBAL PROPERTY ZYN_PACKAGE_MODULE_DIRS)
  foreach(dir IN LISTS module_dirs)
    if(IS_ABSOLUTE "${dir}")
      string(APPEND ZYN_PC_LIBS " -Wl,-rpath,${dir}")
    else()
      string(APPEND ZYN_PC_LIBS " -Wl,-rpath,\${prefix}/${dir}")
    endif()
  endforeach()
  if(ZYN_SANITIZE)
    string(APPEND ZYN_PC_LIBS " -fsanitize=address,undefined")
  endif()
  list(JOIN pc_requires " " ZYN_PC_REQUIRES)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/zynedit.pc.in ${PROJECT_BINARY_DIR}/package/zynedit.pc.gen @ONLY)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package/zynedit.pc
       INPUT ${PROJECT_BINARY_DIR}/package/zynedit.pc.gen)
  install(FILES ${PROJECT_BINARY_DIR}/package/zynedit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

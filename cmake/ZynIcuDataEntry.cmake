# The symbol through which ICU's common library finds its data, answered with an empty data
# package for zynedit, which links the common library in (tools/CMakeLists.txt): the program
# gives ICU the system's data library when it first needs it (platform/common/IcuData.h).
# Linking ICU's data in instead (30 MB, or 14 trimmed) made the run's resident memory depend
# on how the page cache held the program file: written by the linker in large pieces, a few
# converter tables read made megabytes of it resident, by as much as a quarter of a page's
# run. ICU's own tools make the package (icupkg) and write it as the symbol (genccode).
#
#   zyn_icu_data_entry(<out_var>): <out_var> is the object file to link, made at build time,
#   or "" when ICU's tools are missing.
# Run as a script (cmake -P) it does the work; the function passes it the paths.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  execute_process(COMMAND ${ICUPKG} new ${WORK}/${PACKAGE}.dat COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GENCCODE} -q -a gcc -e ${ENTRY} --skip-dll-export -d ${WORK} ${WORK}/${PACKAGE}.dat
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${COMPILER} -c ${WORK}/${PACKAGE}_dat.S -o ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${WORK})
  return()
endif()

set(_zyn_icu_data_entry_script ${CMAKE_CURRENT_LIST_FILE})

function(zyn_icu_data_entry out_var)
  set(${out_var} "" PARENT_SCOPE)
  find_program(ZYN_ICUPKG icupkg PATHS /usr/sbin /usr/local/sbin)
  find_program(ZYN_GENCCODE genccode PATHS /usr/sbin /usr/local/sbin)
  if(NOT ZYN_ICUPKG OR NOT ZYN_GENCCODE OR NOT ICU_VERSION)
    return()
  endif()
  string(REGEX MATCH "^[0-9]+" major "${ICU_VERSION}")
  if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
    set(package icudt${major}b)
  else()
    set(package icudt${major}l)
  endif()
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${package}_entry.o)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${object} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/icu-data-entry
            -DPACKAGE=${package} -DENTRY=icudt${major} -DICUPKG=${ZYN_ICUPKG}
            -DGENCCODE=${ZYN_GENCCODE} -DCOMPILER=${CMAKE_CXX_COMPILER}
            -P ${_zyn_icu_data_entry_script}
    DEPENDS ${_zyn_icu_data_entry_script}
    COMMENT "ICU data entry for zynedit"
    VERBATIM)
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()

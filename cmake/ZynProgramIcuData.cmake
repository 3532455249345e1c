# The ICU data linked into zynedit with ICU's common library (tools/CMakeLists.txt). ICU's
# data archive holds every locale's collation, time zones, units, currencies, names of
# languages and regions and number spelling, which the common library never asks for here
# (it converts charsets, maps case and encodes host names; the i18n library, loaded on first
# use, brings the shared data along): those trees are left out with ICU's own icupkg, and
# genccode writes what is left as the archive's symbol again. 14 MB of 31, so that the
# program stays a reasonable part of the installed package.
#
#   zyn_program_icu_data(<out_var>): <out_var> is the object file to link, made at build time.
# Run as a script (cmake -P) it does the work; the function passes it the paths.
set(_zyn_icu_left_out coll zone unit curr lang region rbnf)

if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/members ${WORK}/kept)
  execute_process(COMMAND ${AR} x ${ARCHIVE} WORKING_DIRECTORY ${WORK}/members COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB members ${WORK}/members/*)
  list(LENGTH members count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${ARCHIVE}: one object expected, found ${count}")
  endif()
  # The object's read-only data is the data package as ICU writes it to a .dat file.
  execute_process(COMMAND ${OBJCOPY} -O binary --only-section=.rodata ${members} ${WORK}/${PACKAGE}.dat
                  COMMAND_ERROR_IS_FATAL ANY)
  set(list "")
  string(REPLACE "," ";" trees "${LEFT_OUT}")
  foreach(tree IN LISTS trees)
    string(APPEND list "${tree}/*\n")
  endforeach()
  file(WRITE ${WORK}/left-out.txt "${list}")
  execute_process(COMMAND ${ICUPKG} -r ${WORK}/left-out.txt ${WORK}/${PACKAGE}.dat ${WORK}/kept/${PACKAGE}.dat
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GENCCODE} -q -a gcc -e ${ENTRY} --skip-dll-export -d ${WORK} ${WORK}/kept/${PACKAGE}.dat
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${COMPILER} -c ${WORK}/${PACKAGE}_dat.S -o ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${WORK})
  return()
endif()

set(_zyn_icu_data_script ${CMAKE_CURRENT_LIST_FILE})

# Sets <out_var> to the object, or to "" when the archive or ICU's tools are missing.
function(zyn_program_icu_data out_var)
  set(${out_var} "" PARENT_SCOPE)
  find_library(ZYN_ICU_DATA_ARCHIVE NAMES libicudata.a)
  find_program(ZYN_ICUPKG icupkg PATHS /usr/sbin /usr/local/sbin)
  find_program(ZYN_GENCCODE genccode PATHS /usr/sbin /usr/local/sbin)
  if(NOT ZYN_ICU_DATA_ARCHIVE OR NOT ZYN_ICUPKG OR NOT ZYN_GENCCODE OR NOT CMAKE_OBJCOPY OR NOT CMAKE_AR
     OR NOT ICU_VERSION)
    return()
  endif()
  string(REGEX MATCH "^[0-9]+" major "${ICU_VERSION}")
  if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
    set(package icudt${major}b)
  else()
    set(package icudt${major}l)
  endif()
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${package}_dat.o)
  string(REPLACE ";" "," left_out "${_zyn_icu_left_out}")
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${ZYN_ICU_DATA_ARCHIVE} -DOUTPUT=${object}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/icu-data -DPACKAGE=${package} -DENTRY=icudt${major}
            -DLEFT_OUT=${left_out} -DAR=${CMAKE_AR} -DOBJCOPY=${CMAKE_OBJCOPY}
            -DICUPKG=${ZYN_ICUPKG} -DGENCCODE=${ZYN_GENCCODE} -DCOMPILER=${CMAKE_CXX_COMPILER}
            -P ${_zyn_icu_data_script}
    DEPENDS ${ZYN_ICU_DATA_ARCHIVE} ${_zyn_icu_data_script}
    COMMENT "ICU data for zynedit"
    VERBATIM)
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()

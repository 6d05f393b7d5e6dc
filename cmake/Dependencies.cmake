# Third-party libraries built for the target by tools/build-deps.sh, cached in the build tree.
set(MORVA_DEPS_DIR ${CMAKE_BINARY_DIR}/deps CACHE PATH "Where the target builds of CLIPS and GNU regex live")
if(NOT EXISTS ${MORVA_DEPS_DIR}/clips/lib/libclips.a OR NOT EXISTS ${MORVA_DEPS_DIR}/regex/lib/libgnu.a)
  message(STATUS "Building CLIPS and GNU regex for the target in ${MORVA_DEPS_DIR}")
  execute_process(COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/build-deps.sh ${MORVA_DEPS_DIR} ${TOOLCHAIN_PREFIX}
                  RESULT_VARIABLE _deps_rc)
  if(NOT _deps_rc EQUAL 0)
    message(FATAL_ERROR "tools/build-deps.sh failed")
  endif()
endif()

add_library(clips STATIC IMPORTED GLOBAL)
set_target_properties(clips PROPERTIES
  IMPORTED_LOCATION ${MORVA_DEPS_DIR}/clips/lib/libclips.a
  INTERFACE_INCLUDE_DIRECTORIES ${MORVA_DEPS_DIR}/clips/include
  INTERFACE_COMPILE_DEFINITIONS "GENERIC=1;ALLOW_ENVIRONMENT_GLOBALS=1")

add_library(gnuregex STATIC IMPORTED GLOBAL)
set_target_properties(gnuregex PROPERTIES
  IMPORTED_LOCATION ${MORVA_DEPS_DIR}/regex/lib/libgnu.a
  INTERFACE_INCLUDE_DIRECTORIES ${MORVA_DEPS_DIR}/regex/include)

# Import libraries by ordinal for DLLs whose entry points are known only by number.
# The .def files name the 32-bit stdcall entry points; for 64-bit the decorations go.
function(morva_import_library name def)
  set(_lib ${CMAKE_BINARY_DIR}/implib/lib${name}.a)
  set(_def ${def})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    file(READ ${def} _text)
    string(REGEX REPLACE "@[0-9]+ @" " @" _text "${_text}")
    set(_def ${CMAKE_BINARY_DIR}/implib/${name}.def)
    file(WRITE ${_def} "${_text}")
  endif()
  add_custom_command(OUTPUT ${_lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/implib
    COMMAND ${CMAKE_DLLTOOL} -d ${_def} -l ${_lib}
    DEPENDS ${def})
  add_custom_target(${name}_implib DEPENDS ${_lib})
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${_lib})
  add_dependencies(${name} ${name}_implib)
endfunction()
morva_import_library(ctl3d32 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/ctl3d32.def)
morva_import_library(odbc32 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/odbc32.def)
# The SQLite ODBC driver that the database tests and benchmark name in their data source files:
# the native one of the architecture whose Wine runs the program.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(MORVA_SQLITE_ODBC_DRIVER /usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so)
else()
  set(MORVA_SQLITE_ODBC_DRIVER /usr/lib/i386-linux-gnu/odbc/libsqlite3odbc.so)
endif()

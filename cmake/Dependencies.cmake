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

# Import libraries made from .def files: by ordinal for DLLs whose entry points are known only by
# number. The .def files name the 32-bit stdcall entry points; for 64-bit the decorations go.
#
# With DELAYED the target is NAME_delayed, for system DLLs that only some commands reach (file,
# font, colour and print dialogs, sound, files dropped and programs launched, databases): the DLL
# is loaded on the first call to an entry point the .def names rather than at start-up, where every
# DLL costs its mapping, its own start and the DLLs it loads in turn. Names are imported
# undecorated (-k).
function(morva_import_library name def)
  set(_target ${name})
  set(_make -l)
  if(ARGV2 STREQUAL "DELAYED")
    set(_target ${name}_delayed)
    set(_make -k -y)
  endif()
  set(_lib ${CMAKE_BINARY_DIR}/implib/lib${_target}.a)
  set(_def ${def})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    file(READ ${def} _text)
    string(REGEX REPLACE "([A-Za-z0-9_])@[0-9]+" "\\1" _text "${_text}")
    set(_def ${CMAKE_BINARY_DIR}/implib/${_target}.def)
    file(WRITE ${_def} "${_text}")
  endif()
  add_custom_command(OUTPUT ${_lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/implib
    COMMAND ${CMAKE_DLLTOOL} -d ${_def} ${_make} ${_lib}
    DEPENDS ${def})
  add_custom_target(${_target}_implib DEPENDS ${_lib})
  add_library(${_target} STATIC IMPORTED GLOBAL)
  set_target_properties(${_target} PROPERTIES IMPORTED_LOCATION ${_lib})
  if(ARGV2 STREQUAL "DELAYED")
    set_target_properties(${_target} PROPERTIES INTERFACE_LINK_LIBRARIES delayimp)
  endif()
  add_dependencies(${_target} ${_target}_implib)
endfunction()
morva_import_library(ctl3d32 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/ctl3d32.def)
morva_import_library(odbc32 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/odbc32.def DELAYED)
morva_import_library(winmm ${CMAKE_CURRENT_SOURCE_DIR}/cmake/winmm.def DELAYED)
morva_import_library(comdlg32 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/comdlg32.def DELAYED)
morva_import_library(shell32 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/shell32.def DELAYED)
# The SQLite ODBC driver that the database tests and benchmark name in their data source files:
# the native one of the architecture whose Wine runs the program.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(MORVA_SQLITE_ODBC_DRIVER /usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so)
else()
  set(MORVA_SQLITE_ODBC_DRIVER /usr/lib/i386-linux-gnu/odbc/libsqlite3odbc.so)
endif()

# One static library per folder: every source of the folder (or, with SUBFOLDERS, of those
# subfolders), the repository root on the include path, and the libraries below it linked.
# PROGRAM_SOURCES are sources of the folder compiled into every program (or DLL) that links the
# library, directly or through a library above it, and not into any static library: the linker
# takes an object out of a static library only for a symbol the program lacks, so static
# initialisers and class tables that nothing names must sit in the program itself. Each library
# has its class table there (...Classes.cpp, see QZ_CLASS_TABLE in foundation/qzObject.h).
function(morva_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PROGRAM_SOURCES;SUBFOLDERS" ${ARGN})
  if(ARG_SUBFOLDERS)
    set(_patterns)
    foreach(sub ${ARG_SUBFOLDERS})
      list(APPEND _patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.c)
    endforeach()
    file(GLOB _src CONFIGURE_DEPENDS ${_patterns})
  else()
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  set(_program)
  foreach(f ${ARG_PROGRAM_SOURCES})
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    list(APPEND _program ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${MORVA_WARNINGS}>)
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(_program)
    # Evaluated for the target that links the library: nothing for a static library.
    target_sources(${name} INTERFACE
                   "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>>:${_program}>")
  endif()
endfunction()

# Resources. Each library names its resource script (a path from the repository root); every
# program gets one generated script that includes the scripts of all libraries it links, plus its
# own. Numbered icon and cursor images are counted per script, so two scripts in one program
# would collide.
function(morva_library_resources lib rc)
  set_property(TARGET ${lib} APPEND PROPERTY MORVA_RESOURCES ${rc})
endfunction()

function(_morva_collect_resources target out)
  set(result)
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs)
      foreach(l ${libs})
        if(TARGET ${l})
          _morva_collect_resources(${l} sub)
          list(APPEND result ${sub})
        endif()
      endforeach()
    endif()
    get_target_property(own ${target} MORVA_RESOURCES)
    if(own)
      list(APPEND result ${own})
    endif()
  endif()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Gives a program its one resource script; extra arguments are scripts of its own.
function(morva_program_resources exe)
  _morva_collect_resources(${exe} scripts)
  foreach(extra ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${extra})
    list(APPEND scripts ${rel})
  endforeach()
  if(NOT scripts)
    return()
  endif()
  set(text "/* Generated: the resources of ${exe}. */\n")
  foreach(rc ${scripts})
    string(APPEND text "#include \"${rc}\"\n")
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/resources/${exe}.rc)
  file(CONFIGURE OUTPUT ${out} CONTENT "${text}" @ONLY)
  target_sources(${exe} PRIVATE ${out})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  foreach(rc ${scripts})
    set_property(SOURCE ${out} APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/${rc})
  endforeach()
endfunction()

set(MORVA_DESKTOP_PATTERN "DialogAnswerer|CreateWindow|MessageBox|SetCursorPos|SendInput|keybd_event|SetForegroundWindow|SetFocus|qzFrame|qzDialogBox|qzCanvas|qzPanel|qzEntryInit")

# Every test of a test folder gets a time limit and runs with Wine's heap checker on. A heap
# warning or error line fails the test that printed it, whatever its exit code: a free of memory
# the heap never gave out, a double free, a block written past its end. The defaults are applied
# once the folder's CMakeLists.txt is done, so they reach tests added after morva_tests too.
# The system's exception errors are shown as well: a program that ends through the fatal-error
# exit, or on an exception nobody handled, then says why instead of ending with no output.
set(MORVA_HEAP_DEBUG "-all,err+heap,warn+heap,err+seh")
set(MORVA_HEAP_FAIL_PATTERN "(err|warn):heap:")

function(morva_test_defaults)
  get_property(_scheduled DIRECTORY PROPERTY MORVA_TEST_DEFAULTS)
  if(NOT _scheduled)
    set_property(DIRECTORY PROPERTY MORVA_TEST_DEFAULTS TRUE)
    cmake_language(DEFER CALL _morva_apply_test_defaults)
  endif()
endfunction()

function(_morva_apply_test_defaults)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(t ${_tests})
    get_test_property(${t} TIMEOUT _timeout)
    if(NOT _timeout)
      set_tests_properties(${t} PROPERTIES TIMEOUT 120)
    endif()
    get_test_property(${t} MORVA_NO_HEAP_CHECK _out)
    if(NOT _out)
      set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT MORVA_WINEDEBUG=${MORVA_HEAP_DEBUG})
    endif()
    # A test that asks for the checker's lines (its self-test) keeps its own verdict.
    get_test_property(${t} PASS_REGULAR_EXPRESSION _pass)
    if(NOT _pass)
      set_property(TEST ${t} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "${MORVA_HEAP_FAIL_PATTERN}")
    endif()
  endforeach()
endfunction()

# A test that the heap checker makes too slow runs without it; give the reason beside the call.
function(morva_heap_check_opt_out test)
  set_property(TEST ${test} PROPERTY MORVA_NO_HEAP_CHECK TRUE)
endfunction()

# One test program per library folder; ctest runs each test source file on its own
# (doctest's --source-file filter) so failures and timings are reported per file.
# A folder may add further programs for tests that need a program of their own (for example one
# that links the library and nothing else of it): PROGRAM names the program, DIR the subfolder
# holding its sources; its tests are still named <folder>/<file>.
function(morva_tests folder)
  cmake_parse_arguments(ARG "" "TIMEOUT;PROGRAM;DIR" "DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  morva_test_defaults()
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  file(GLOB _rc CONFIGURE_DEPENDS ${_dir}/*.rc)
  set(exe test_${folder})
  if(ARG_PROGRAM)
    set(exe ${ARG_PROGRAM})
  endif()
  add_executable(${exe} ${_src})
  target_link_libraries(${exe} PRIVATE morva_test_support ${ARG_DEPENDS})
  morva_program_resources(${exe} ${_rc})
  target_compile_options(${exe} PRIVATE ${MORVA_WARNINGS})
  foreach(f ${_src})
    get_filename_component(stem ${f} NAME_WE)
    add_test(NAME ${folder}/${stem} COMMAND ${exe} --source-file=*/${stem}.cpp --no-version --minimal)
    set_tests_properties(${folder}/${stem} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    # Tests that show windows share one desktop: focus, activation and the pointer. They run one
    # at a time; the others run in parallel beside them.
    file(READ ${f} _text)
    if(folder MATCHES "^(windows|controls)$" OR _text MATCHES "${MORVA_DESKTOP_PATTERN}")
      set_property(TEST ${folder}/${stem} APPEND PROPERTY RESOURCE_LOCK morva_desktop)
    endif()
  endforeach()
endfunction()

# One precompiled <windows.h> for every C++ target of the tree, those of folders added later
# included: the targets are walked once every folder has been read. The header is made by small
# targets of its own, so the others wait for it alone, not for a library.
# The test programs' own sources (everything under tests/) are compiled with -Og: they are
# mostly checks, which -O2 takes twice as long to compile, and the code they test keeps the
# libraries' optimisation. Their precompiled header is made with the same flags.
function(morva_precompile_headers)
  add_library(morva_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_precompile_headers(morva_pch PRIVATE <windows.h>)
  if(MORVA_TESTS)
    add_library(morva_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_precompile_headers(morva_test_pch PRIVATE <windows.h>)
    target_compile_options(morva_test_pch PRIVATE -Og)
    if(NOT MORVA_TEST_DEBUG_INFO)
      target_compile_options(morva_test_pch PRIVATE -g1)
    endif()
  endif()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _morva_reuse_pch ${PROJECT_SOURCE_DIR})
endfunction()

function(_morva_reuse_pch dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    get_target_property(_own ${t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    if(t MATCHES "^morva_(test_)?pch$" OR NOT _type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$|^EXECUTABLE$"
       OR _own OR _reuse)
      continue()
    endif()
    get_target_property(_dir ${t} SOURCE_DIR)
    string(FIND "${_dir}/" "${PROJECT_SOURCE_DIR}/tests/" _at)
    if(_at EQUAL 0)
      target_compile_options(${t} PRIVATE -Og)
      if(NOT MORVA_TEST_DEBUG_INFO)
        target_compile_options(${t} PRIVATE -g1)
      endif()
      target_precompile_headers(${t} REUSE_FROM morva_test_pch)
    else()
      target_precompile_headers(${t} REUSE_FROM morva_pch)
    endif()
    _morva_pch_skips(${t})
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${_subdirs})
    _morva_reuse_pch(${sub})
  endforeach()
endfunction()

# The precompiled header is made for C++ only: C sources go without it. So does a C++ source that
# includes the script engine's header directly: it declares a GetFocus of its own, which
# scripthost/ClipsEngine.h renames around the include, after the platform headers.
function(_morva_pch_skips t)
  get_target_property(_sources ${t} SOURCES)
  get_target_property(_dir ${t} SOURCE_DIR)
  foreach(f ${_sources})
    if(f MATCHES "^\\$<" OR NOT f MATCHES "\\.(c|cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(_path ${f} ABSOLUTE BASE_DIR ${_dir})
    set(_skip)
    if(f MATCHES "\\.c$")
      set(_skip TRUE)
    elseif(EXISTS ${_path})
      file(STRINGS ${_path} _skip REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]clips\\.h[>\"]")
    endif()
    if(_skip)
      set_source_files_properties(${_path} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

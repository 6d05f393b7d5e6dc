# Copies each file of the folder FROM into the folder TO where TO has no file of that name: the
# program's shipped files (its definition list, its example diagram types) reach the program's
# folder once and never replace what a user saved there.
# Usage: cmake -DFROM=folder -DTO=folder -P CopyMissing.cmake
if(NOT FROM OR NOT TO)
  message(FATAL_ERROR "CopyMissing.cmake needs FROM and TO")
endif()
file(GLOB _shipped LIST_DIRECTORIES false "${FROM}/*")
foreach(_file ${_shipped})
  get_filename_component(_name "${_file}" NAME)
  if(NOT EXISTS "${TO}/${_name}")
    file(COPY "${_file}" DESTINATION "${TO}")
  endif()
endforeach()

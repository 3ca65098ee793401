# Warnings for the project's own targets; call velumar_warnings(target).
function(velumar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow>)
  if(VELUMAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A static library of one system folder, linked into the deliverables.
function(velumar_library target)
  add_library(${target} STATIC ${ARGN})
  velumar_warnings(${target})
endfunction()

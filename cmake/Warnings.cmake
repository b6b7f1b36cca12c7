# Warnings are on for all of our own targets; CI turns them into errors.
function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 at -O3 warns of overlapping copies inside libstdc++'s own string concatenation
  # (operator+ of a literal and a string), a false warning fixed in GCC 13 (GCC bug 105329). Our
  # code cannot mend it, so it would fail every optimised build with warnings as errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(LUMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

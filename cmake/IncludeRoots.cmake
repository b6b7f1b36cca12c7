# Each library sees its own folder through an include root of its own, made of links in the build
# tree, and the folders of the libraries it links to through theirs. Nothing is seen through the
# project's root: an include of a folder the library does not build on fails to compile instead of
# building a dependency nobody declared.
#
#   lumora_include_root(<target> <folder> [EXCLUDE <subfolder>...])
#
# <folder> is relative to the project ("imaging", "platform/desktop"); its headers stay reachable
# under that name ("imaging/BmpReader.h"). EXCLUDE leaves out subfolders that are libraries of
# their own (platform/desktop inside platform).
function(lumora_include_root target folder)
  cmake_parse_arguments(PARSE_ARGV 2 root "" "" "EXCLUDE")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT root_EXCLUDE)
    file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
  else()
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB entries RELATIVE ${source} LIST_DIRECTORIES true CONFIGURE_DEPENDS ${source}/*)
    list(REMOVE_ITEM entries ${root_EXCLUDE} CMakeLists.txt)
    foreach(entry ${entries})
      file(CREATE_LINK ${source}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
    endforeach()
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Adds every subfolder that has a CMakeLists.txt, in name order, as the tests and the benchmarks are laid out.
include_guard(GLOBAL)

# Subfolders named in GUI_ONLY are added only when the game is built (MORVO_GUI).
function(morvo_add_subfolders)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "GUI_ONLY")
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir IN LISTS dirs)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      continue()
    endif()
    if(dir IN_LIST arg_GUI_ONLY AND NOT MORVO_GUI)
      continue()
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# add_subdirectory for every child folder of DIR that has a CMakeLists.txt.
function(nova_add_subdirs dir)
  file(GLOB children CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt ${dir}/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(child_dir ${child} DIRECTORY)
    file(RELATIVE_PATH rel ${NOVA_ROOT} ${child_dir})
    add_subdirectory(${child_dir} ${NOVA_BIN}/${rel})
  endforeach()
endfunction()

# Makes TARGET part of the asset build.
function(nova_register_assets target)
  add_dependencies(nova_assets ${target})
endfunction()

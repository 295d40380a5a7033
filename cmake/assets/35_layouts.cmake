# Layout documents: every assets/layouts/*.json (the game's widget layouts and the scene layouts) is
# copied to layouts/ in the built assets, one command per file.
file(GLOB NOVA_LAYOUT_SOURCES CONFIGURE_DEPENDS ${NOVA_ROOT}/assets/layouts/*.json)
set(NOVA_LAYOUT_OUTPUTS)
foreach(src ${NOVA_LAYOUT_SOURCES})
  get_filename_component(name ${src} NAME)
  set(out ${NOVA_ASSETS_DIR}/layouts/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
    DEPENDS ${src}
    COMMENT "Layout ${name}"
    VERBATIM)
  list(APPEND NOVA_LAYOUT_OUTPUTS ${out})
endforeach()
file(MAKE_DIRECTORY ${NOVA_ASSETS_DIR}/layouts)
add_custom_target(nova_layouts DEPENDS ${NOVA_LAYOUT_OUTPUTS})
nova_register_assets(nova_layouts)

# Pictures: nova_art paints each recipe of assets/art/ into the built assets folder. One command per
# recipe, so editing a recipe redraws only its own pictures.
file(GLOB NOVA_ART_RECIPES CONFIGURE_DEPENDS ${NOVA_ROOT}/assets/art/*.json)
set(NOVA_ART_STAMPS)
foreach(recipe ${NOVA_ART_RECIPES})
  get_filename_component(stem ${recipe} NAME_WE)
  set(stamp ${NOVA_BIN}/asset-stamps/art_${stem}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:nova_art> --out ${NOVA_ASSETS_DIR} --stamp ${stamp} ${recipe}
    DEPENDS ${recipe} nova_art
    COMMENT "Painting pictures of ${stem}.json"
    VERBATIM)
  list(APPEND NOVA_ART_STAMPS ${stamp})
endforeach()
file(MAKE_DIRECTORY ${NOVA_BIN}/asset-stamps)
add_custom_target(nova_art_pictures DEPENDS ${NOVA_ART_STAMPS})
nova_register_assets(nova_art_pictures)

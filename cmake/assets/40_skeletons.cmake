# Skeletons: nova_skelgen draws the player, the male reference, the effect skeletons, the hidden-reward
# pictures and the shop thumbnails from the item list, and one skeleton per NPC recipe.
set(NOVA_SKEL_ITEMS ${NOVA_ROOT}/assets/skeletons/items.json)
set(NOVA_SKEL_REWARDS ${NOVA_ROOT}/assets/skeletons/hidden_reward.json)
set(NOVA_SKEL_STAMPS ${NOVA_BIN}/asset-stamps/skeletons_builtin.stamp)
add_custom_command(OUTPUT ${NOVA_BIN}/asset-stamps/skeletons_builtin.stamp
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:nova_skelgen> --out ${NOVA_ASSETS_DIR} --items ${NOVA_SKEL_ITEMS} --rewards ${NOVA_SKEL_REWARDS}
          --preview ${NOVA_BIN}/assets-preview --stamp ${NOVA_BIN}/asset-stamps/skeletons_builtin.stamp
  DEPENDS nova_skelgen ${NOVA_SKEL_ITEMS} ${NOVA_SKEL_REWARDS}
  COMMENT "Drawing the character and effect skeletons"
  VERBATIM)
file(GLOB NOVA_NPC_RECIPES CONFIGURE_DEPENDS ${NOVA_ROOT}/assets/skeletons/npc/*.json)
foreach(recipe ${NOVA_NPC_RECIPES})
  get_filename_component(stem ${recipe} NAME_WE)
  set(stamp ${NOVA_BIN}/asset-stamps/npc_${stem}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:nova_skelgen> --out ${NOVA_ASSETS_DIR} --items ${NOVA_SKEL_ITEMS} --npc ${recipe}
            --preview ${NOVA_BIN}/assets-preview/npc --stamp ${stamp}
    DEPENDS nova_skelgen ${NOVA_SKEL_ITEMS} ${recipe}
    COMMENT "Drawing the NPC skeleton ${stem}"
    VERBATIM)
  list(APPEND NOVA_SKEL_STAMPS ${stamp})
endforeach()
file(MAKE_DIRECTORY ${NOVA_BIN}/asset-stamps ${NOVA_BIN}/assets-preview/npc)
add_custom_target(nova_skeletons DEPENDS ${NOVA_SKEL_STAMPS})
nova_register_assets(nova_skeletons)

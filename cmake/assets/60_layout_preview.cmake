# Layout previews: every layout document drawn alone by the game (nova --preview-layout, headless)
# into assets-preview/layouts/, then tiled into assets-preview/layouts_contact_sheet.png. A separate
# target (it needs the game, which needs the assets); part of ALL, redone when a layout changes. A
# layout that cannot be previewed is a warning and a blank cell, never a failed build.
set(NOVA_PREVIEW_DIR ${NOVA_BIN}/assets-preview)
file(GLOB NOVA_PREVIEW_LAYOUTS CONFIGURE_DEPENDS ${NOVA_ROOT}/assets/layouts/*.json)
set(NOVA_PREVIEW_SHOTS)
set(NOVA_PREVIEW_NAMES)
foreach(src ${NOVA_PREVIEW_LAYOUTS})
  get_filename_component(stem ${src} NAME_WE)
  set(shot ${NOVA_PREVIEW_DIR}/layouts/${stem}.png)
  add_custom_command(OUTPUT ${shot}
    COMMAND ${CMAKE_COMMAND} -DNOVA=$<TARGET_FILE:nova> -DLAYOUT=${stem} -DOUT=${shot}
            -DDATA=${NOVA_PREVIEW_DIR}/data -P ${NOVA_ROOT}/tools/art/preview_layout.cmake
    DEPENDS ${src} nova ${NOVA_LAYOUT_OUTPUTS} ${NOVA_ART_STAMPS} ${NOVA_SKEL_STAMPS}
    COMMENT "Previewing layout ${stem}"
    VERBATIM)
  list(APPEND NOVA_PREVIEW_SHOTS ${shot})
  list(APPEND NOVA_PREVIEW_NAMES layouts/${stem}.png)
endforeach()
set(NOVA_PREVIEW_SHEET ${NOVA_PREVIEW_DIR}/layouts_contact_sheet.png)
add_custom_command(OUTPUT ${NOVA_PREVIEW_SHEET}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:nova_art> --sheet ${NOVA_PREVIEW_SHEET}
          --root ${NOVA_PREVIEW_DIR} --cols 6 --cell 360x240 ${NOVA_PREVIEW_NAMES}
  DEPENDS ${NOVA_PREVIEW_SHOTS} nova_art
  COMMENT "Contact sheet of every layout: ${NOVA_PREVIEW_SHEET}"
  VERBATIM)
file(MAKE_DIRECTORY ${NOVA_PREVIEW_DIR}/layouts ${NOVA_PREVIEW_DIR}/data)
add_custom_target(nova_assets_preview ALL DEPENDS ${NOVA_PREVIEW_SHEET})

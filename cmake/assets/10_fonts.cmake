# Fonts: the game names "Arial" and "arialbd.ttf"; they are Liberation Sans
# Regular and Bold from Debian's fonts-liberation2, found at configure time
# and copied into ${NOVA_ASSETS_DIR}/fonts.
find_file(NOVA_FONT_SANS_REGULAR LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation /usr/share/fonts
  PATH_SUFFIXES truetype/liberation2 liberation2 NO_DEFAULT_PATH)
find_file(NOVA_FONT_SANS_BOLD LiberationSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation /usr/share/fonts
  PATH_SUFFIXES truetype/liberation2 liberation2 NO_DEFAULT_PATH)
if(NOT NOVA_FONT_SANS_REGULAR OR NOT NOVA_FONT_SANS_BOLD)
  message(FATAL_ERROR "Liberation Sans fonts not found: install the Debian package fonts-liberation2")
endif()
set(NOVA_FONT_OUTPUTS
  ${NOVA_ASSETS_DIR}/fonts/LiberationSans-Regular.ttf
  ${NOVA_ASSETS_DIR}/fonts/LiberationSans-Bold.ttf)
add_custom_command(
  OUTPUT ${NOVA_FONT_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NOVA_ASSETS_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${NOVA_FONT_SANS_REGULAR} ${NOVA_ASSETS_DIR}/fonts/LiberationSans-Regular.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${NOVA_FONT_SANS_BOLD} ${NOVA_ASSETS_DIR}/fonts/LiberationSans-Bold.ttf
  DEPENDS ${NOVA_FONT_SANS_REGULAR} ${NOVA_FONT_SANS_BOLD}
  COMMENT "Copying fonts"
  VERBATIM)
add_custom_target(nova_fonts DEPENDS ${NOVA_FONT_OUTPUTS})
nova_register_assets(nova_fonts)

# Content check: after the databases, pictures and skeletons are built, contentcheck verifies that
# every id a row names exists and that the story can be played (tools/contentcheck). A dangling
# reference fails the build. -DNOVA_CONTENT_CHECK_WARN_ONLY=ON reports the findings without failing
# (for a tree whose art is mid-way through a change).
# This step also puts the top-up product table ItemProductGlam.json into the built assets.
option(NOVA_CONTENT_CHECK_WARN_ONLY "Report content check findings without failing the build" OFF)

set(NOVA_PRODUCTS_SRC ${NOVA_ROOT}/assets/content/ItemProductGlam.json)
set(NOVA_PRODUCTS_OUT ${NOVA_ASSETS_DIR}/ItemProductGlam.json)
add_custom_command(OUTPUT ${NOVA_PRODUCTS_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NOVA_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NOVA_PRODUCTS_SRC} ${NOVA_PRODUCTS_OUT}
  DEPENDS ${NOVA_PRODUCTS_SRC}
  COMMENT "Copying the product table ItemProductGlam.json"
  VERBATIM)
add_custom_target(nova_products DEPENDS ${NOVA_PRODUCTS_OUT})
nova_register_assets(nova_products)

set(NOVA_CONTENT_CHECK_ARGS
  --db ${NOVA_ASSETS_DIR}
  --layouts ${NOVA_ROOT}/assets/layouts
  --assets ${NOVA_ASSETS_DIR}
  --products ${NOVA_PRODUCTS_OUT})
if(NOVA_CONTENT_CHECK_WARN_ONLY)
  list(APPEND NOVA_CONTENT_CHECK_ARGS --warn-only)
endif()

# Runs on every build (it takes milliseconds), after every asset step registered before it.
get_property(NOVA_ASSET_STEPS_BEFORE_CHECK TARGET nova_assets PROPERTY MANUALLY_ADDED_DEPENDENCIES)
add_custom_target(nova_content_check
  COMMAND contentcheck ${NOVA_CONTENT_CHECK_ARGS}
  COMMENT "Checking the content for dangling references"
  VERBATIM)
if(NOVA_ASSET_STEPS_BEFORE_CHECK)
  add_dependencies(nova_content_check ${NOVA_ASSET_STEPS_BEFORE_CHECK})
endif()
nova_register_assets(nova_content_check)

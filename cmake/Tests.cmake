# Test suites: tests/<layer>/<suite>/ becomes the executable test_<layer>_<suite>;
# sources directly in tests/<layer>/ become test_<layer>. tests/support/ is a
# library every suite links (harness, recording nodes, fixture paths).
include(GoogleTest)
file(GLOB NOVA_TEST_SUPPORT CONFIGURE_DEPENDS ${NOVA_ROOT}/tests/support/*.cpp)
add_library(nova_test_support STATIC ${NOVA_TEST_SUPPORT} ${NOVA_ROOT}/cmake/empty.cpp)
target_include_directories(nova_test_support PUBLIC ${NOVA_ROOT}/tests ${NOVA_ROOT})
target_link_libraries(nova_test_support PUBLIC nova_desktop GTest::gtest GTest::gmock)
target_compile_definitions(nova_test_support PUBLIC
  NOVA_SOURCE_DIR="${NOVA_ROOT}" NOVA_BINARY_DIR="${NOVA_BIN}"
  NOVA_ASSETS_DIR="${NOVA_ASSETS_DIR}" NOVA_SHARED_DIR="${NOVA_SHARED_DIR}"
  NOVA_FIXTURES_DIR="${NOVA_ROOT}/tests/fixtures")

function(nova_add_test_suite name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE nova_test_support)
  add_dependencies(${name} nova_assets)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${NOVA_BIN}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;NOVA_TEST=1" TIMEOUT 600)
endfunction()

file(GLOB NOVA_TEST_LAYERS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${NOVA_ROOT}/tests/*)
foreach(layer_dir ${NOVA_TEST_LAYERS})
  get_filename_component(layer ${layer_dir} NAME)
  if(NOT IS_DIRECTORY ${layer_dir} OR layer STREQUAL "support" OR layer STREQUAL "fixtures")
    continue()
  endif()
  file(GLOB top_sources CONFIGURE_DEPENDS ${layer_dir}/*.cpp)
  if(top_sources)
    nova_add_test_suite(test_${layer} ${top_sources})
  endif()
  file(GLOB suites LIST_DIRECTORIES true CONFIGURE_DEPENDS ${layer_dir}/*)
  foreach(suite_dir ${suites})
    if(IS_DIRECTORY ${suite_dir})
      get_filename_component(suite ${suite_dir} NAME)
      file(GLOB_RECURSE suite_sources CONFIGURE_DEPENDS ${suite_dir}/*.cpp)
      if(suite_sources)
        nova_add_test_suite(test_${layer}_${suite} ${suite_sources})
      endif()
    endif()
  endforeach()
endforeach()

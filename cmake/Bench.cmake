# Benchmarks: every bench/<name>.cpp is the program <name> (Google Benchmark).
file(GLOB NOVA_BENCH_SOURCES CONFIGURE_DEPENDS ${NOVA_ROOT}/bench/*.cpp)
foreach(src ${NOVA_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE nova_desktop benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE NOVA_ASSETS_DIR="${NOVA_ASSETS_DIR}"
    NOVA_SOURCE_DIR="${NOVA_ROOT}" NOVA_SHARED_DIR="${NOVA_SHARED_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NOVA_BIN}/bench)
endforeach()

# Included by the in-process fuzzing build right after project()
# (CMAKE_PROJECT_INCLUDE), with clang: once the top-level file has listed the
# core sources, builds them again on memory files (platform_memory.cpp in
# place of the system's platform file) with libFuzzer's coverage, the
# address sanitizer and the undefined-behaviour sanitizer, and defines
#   whole_run_target             libFuzzer target over the whole run
#   elimination_oracle_target    libFuzzer target comparing the eliminations
#   in_process_golden_check      the in-process run against the golden cases
# Assertions stay on (no NDEBUG). PLANEFRAME_FUZZ_COVERAGE=ON adds clang's
# source-based coverage, for measuring what a corpus reaches.
option(PLANEFRAME_FUZZ_COVERAGE "Add source-based coverage to the fuzz targets" OFF)

function(planeframe_define_fuzz_targets)
  set(fuzz_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  set(coverage)
  if(PLANEFRAME_FUZZ_COVERAGE)
    set(coverage -fprofile-instr-generate -fcoverage-mapping)
  endif()

  set(sources ${PLANEFRAME_CORE_SOURCES})
  list(FILTER sources EXCLUDE REGEX "src/textio/platform_.*\\.cpp$")
  add_library(planeframe_in_process STATIC ${sources}
              ${CMAKE_SOURCE_DIR}/src/textio/platform_memory.cpp ${fuzz_dir}/in_process_run.cpp)
  target_include_directories(planeframe_in_process PUBLIC ${CMAKE_SOURCE_DIR}/src ${fuzz_dir})
  target_compile_options(planeframe_in_process PUBLIC ${sanitizers} -fsanitize=fuzzer-no-link
                         ${coverage})
  target_link_options(planeframe_in_process PUBLIC ${sanitizers} ${coverage})
  # The numerical kernels compare loop counters and nothing an input steers
  # byte by byte: tracing those comparisons would only take most of the time.
  set(numerical ${sources})
  list(FILTER numerical INCLUDE REGEX "src/analysis/.*\\.cpp$")
  set_source_files_properties(${numerical} TARGET_DIRECTORY planeframe_in_process
                              PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)

  foreach(target whole_run_target elimination_oracle_target)
    add_executable(${target} ${fuzz_dir}/${target}.cpp)
    target_link_libraries(${target} PRIVATE planeframe_in_process)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
  # The oracle holds the elimination to the tests' rule of equal inverses.
  target_include_directories(elimination_oracle_target PRIVATE ${CMAKE_SOURCE_DIR}/tests/analysis)

  add_executable(in_process_golden_check ${fuzz_dir}/in_process_golden_check.cpp)
  target_link_libraries(in_process_golden_check PRIVATE planeframe_in_process)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL planeframe_define_fuzz_targets)

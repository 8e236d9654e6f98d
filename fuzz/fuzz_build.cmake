# Included by the fuzzing build right after project() (CMAKE_PROJECT_INCLUDE):
# once the top-level file has defined the planeframe program, link into it
# the shim that leaves processor faults to the sanitizers.
function(planeframe_fuzz_keep_fault_signals)
  target_sources(planeframe PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/keep_fault_signals.cpp)
  target_link_options(planeframe PRIVATE -Wl,--wrap=sigaction)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL planeframe_fuzz_keep_fault_signals)

# The WebAssembly build, included from the top-level CMakeLists.txt when the
# compiler is emscripten's (`make web` configures build-web with emcmake).
#
#   planeframe.js                  the console program for Node.js: the core
#                                  with the POSIX platform file on the real
#                                  files of the current directory (NODERAWFS)
#   planeframe-workbench.html      the page: web/workbench.html with its
#                                  style, its script and the core on memory
#                                  files (src/programs/workbench.cpp) inlined,
#                                  the WebAssembly beside the script,
#                                  gzip-compressed (web/assemble.mjs)
#
# Both carry the WebAssembly inside the script (SINGLE_FILE), which the
# page takes out and packs: nothing is fetched, neither by Node nor by the
# page.

# Emscripten's C++ library lacks the floating-point to_chars and from_chars
# that the record layer and the figures use: the build supplies them.
set(web_charconv -include ${PROJECT_SOURCE_DIR}/web/charconv_floating.h)
target_compile_options(planeframe_core PRIVATE ${web_charconv})
foreach(library planeframe_frame planeframe_model_file)
  if(TARGET ${library})
    target_compile_options(${library} PRIVATE ${web_charconv})
  endif()
endforeach()
if(TARGET planeframe_report)
  target_compile_options(planeframe_report PRIVATE ${web_charconv})
  # A command-line program of files and folders: not for this build.
  set_target_properties(planeframe-report PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

# web/node_console.js gives it the native program's lock on its files and
# its answer to signals; the console's read waits without blocking Node.js
# (asyncify), so that a signal at the prompt reaches the program's handler.
target_sources(planeframe PRIVATE ${PROJECT_SOURCE_DIR}/web/no_signal_stack.cpp)
target_link_options(planeframe PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sENVIRONMENT=node
                    -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                    --js-library ${PROJECT_SOURCE_DIR}/web/node_console.js
                    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['wasi_snapshot_preview1.fd_read']"
                    "-sEXPORTED_FUNCTIONS=['_main','_raise']")
set_property(TARGET planeframe APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node_console.js)

if(NOT TARGET planeframe_report)
  message(FATAL_ERROR "the workbench needs nlohmann-json (nlohmann-json3-dev)")
endif()

if(NOT TARGET planeframe_model_file)
  message(FATAL_ERROR "the workbench needs Eigen (libeigen3-dev) for the model file's analysis")
endif()

# The core once more, on memory files, with the report's figures: the run's
# end throws (platform_memory.cpp), so exceptions are caught here. Beside it
# the frame model: its file, its conversions, its analysis and its report
# (src/programs/workbench_model.cpp), all but the programs' file handling.
list(TRANSFORM PLANEFRAME_REPORT_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE web_report_sources)
set(web_model_sources ${PLANEFRAME_FRAME_SOURCES} ${PLANEFRAME_MODEL_FILE_SOURCES}
    ${PLANEFRAME_FRAME_REPORT_SOURCES})
list(REMOVE_ITEM web_model_sources src/model_file/convert_files.cpp src/report/model_report.cpp)
list(TRANSFORM web_model_sources PREPEND ${PROJECT_SOURCE_DIR}/)
add_executable(planeframe_workbench_core
  ${PROJECT_SOURCE_DIR}/src/programs/workbench.cpp
  ${PROJECT_SOURCE_DIR}/src/programs/workbench_model.cpp
  ${PLANEFRAME_IN_MEMORY_SOURCES}
  ${web_report_sources}
  ${web_model_sources})
target_include_directories(planeframe_workbench_core PRIVATE ${PROJECT_SOURCE_DIR}/src
                           ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(planeframe_workbench_core PRIVATE nlohmann_json::nlohmann_json Eigen3::Eigen)
target_compile_options(planeframe_workbench_core PRIVATE -fwasm-exceptions ${web_charconv})
target_link_options(planeframe_workbench_core PRIVATE -fwasm-exceptions -sSINGLE_FILE=1
  -sENVIRONMENT=web,node -sMODULARIZE=1 -sEXPORT_NAME=PlaneframeCore -sALLOW_MEMORY_GROWTH=1
  -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=_malloc,_free,_WorkbenchRun,_WorkbenchPart,_WorkbenchPartSize,_WorkbenchSectionForces,_WorkbenchSectionProperties,_WorkbenchSetOptions,_WorkbenchModelRun,_WorkbenchModelSetOptions,_WorkbenchModelForceFactor,_WorkbenchModelPart,_WorkbenchModelPartSize,_WorkbenchModelFigure,_WorkbenchGenerateFrame,_WorkbenchModelToInputDat,_WorkbenchInputDatToModel,_WorkbenchSetNumbers,_WorkbenchMemberView,_WorkbenchStoreyDrifts,_WorkbenchModelSetNumbers,_WorkbenchModelSectionForces,_WorkbenchModelMemberView,_WorkbenchModelStoreyDrifts"
  "-sEXPORTED_RUNTIME_METHODS=HEAPU8,HEAPF64,UTF8ToString")

# The core's model calls against a native build's planeframe-report (`make
# test-web` builds it in BUILD and names it here): results.json, figures and
# conversions byte for byte. Without it the comparisons are skipped.
set(PLANEFRAME_NATIVE_REPORT "${PROJECT_SOURCE_DIR}/build/planeframe-report" CACHE FILEPATH
    "a native planeframe-report for the WebAssembly core's comparisons")
add_test(NAME node.model_core
         COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --test ${PROJECT_SOURCE_DIR}/web/test/model_core.test.mjs)
set_tests_properties(node.model_core PROPERTIES TIMEOUT 600 ENVIRONMENT
  "PLANEFRAME_CORE_JS=$<TARGET_FILE:planeframe_workbench_core>;PLANEFRAME_SOURCE_DIR=${PROJECT_SOURCE_DIR};PLANEFRAME_NATIVE_REPORT=${PLANEFRAME_NATIVE_REPORT}")

find_program(PLANEFRAME_NODE NAMES node nodejs REQUIRED)
set(web_page ${PROJECT_BINARY_DIR}/planeframe-workbench.html)
file(GLOB web_parts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/workbench.* ${PROJECT_SOURCE_DIR}/web/workbench/*.js)
add_custom_command(OUTPUT ${web_page}
  COMMAND ${PLANEFRAME_NODE} ${PROJECT_SOURCE_DIR}/web/assemble.mjs
          ${PROJECT_SOURCE_DIR} $<TARGET_FILE:planeframe_workbench_core> ${web_page}
  DEPENDS planeframe_workbench_core ${web_parts} ${PROJECT_SOURCE_DIR}/web/assemble.mjs
  COMMENT "Assembling planeframe-workbench.html")
add_custom_target(workbench_page ALL DEPENDS ${web_page})

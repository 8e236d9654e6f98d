# The Python module `planeframe` (python/planeframe), included from the
# top-level CMakeLists.txt where pybind11 (Debian's pybind11-dev) and the
# Python headers (python3-dev) are found.
#
#   planeframe_python   the extension planeframe/_planeframe*.so, built into
#                       BUILD/python/planeframe beside a copy of the package's
#                       Python files, so that PYTHONPATH=BUILD/python imports
#                       it as installed
#
# The extension runs the legacy program on memory files (RunInMemory), so it
# carries the core built over platform_memory.cpp; the model file, the frame
# analysis and the report link the system's core as libraries, so their
# sources are compiled into the extension again, over the in-memory core, as
# the workbench does (cmake/web.cmake). The existing targets build as before.
#
# Debian's /usr/bin/python3 is the default interpreter (its dist-packages hold
# Debian's numpy, pytest and dask); a `python3` earlier on PATH (pyenv, say)
# is not taken unless named with -DPython_EXECUTABLE=..., as setup.py does for
# the interpreter that runs it.
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3)
endif()
set(PYBIND11_FINDPYTHON ON)
find_package(Python 3.9 QUIET COMPONENTS Interpreter Development.Module)
if(Python_FOUND)
  find_package(pybind11 2.6 CONFIG QUIET)
endif()
if(NOT Python_FOUND OR NOT pybind11_FOUND)
  message(STATUS "pybind11 or the Python headers not found: the Python module is not built")
  return()
endif()

list(TRANSFORM PLANEFRAME_FRAME_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE python_frame_sources)
list(TRANSFORM PLANEFRAME_MODEL_FILE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/
     OUTPUT_VARIABLE python_model_file_sources)
list(TRANSFORM PLANEFRAME_REPORT_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE python_report_sources)
list(TRANSFORM PLANEFRAME_FRAME_REPORT_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/
     OUTPUT_VARIABLE python_frame_report_sources)

# No link-time optimisation (NO_EXTRAS): the core's arithmetic is compiled
# exactly as in the programs, file by file. Built with the rest where the
# test suite runs its tests; otherwise (the benchmarks, the packages) only
# when asked for by name, as setup.py does.
pybind11_add_module(planeframe_python NO_EXTRAS
  ${PROJECT_SOURCE_DIR}/src/programs/python_module.cpp
  ${PLANEFRAME_IN_MEMORY_SOURCES}
  ${python_frame_sources}
  ${python_model_file_sources}
  ${python_report_sources}
  ${python_frame_report_sources})
target_include_directories(planeframe_python PRIVATE ${PROJECT_SOURCE_DIR}/src
                           ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(planeframe_python PRIVATE Eigen3::Eigen nlohmann_json::nlohmann_json)
set(python_package_dir ${PROJECT_BINARY_DIR}/python/planeframe)
set_target_properties(planeframe_python PROPERTIES
  OUTPUT_NAME _planeframe
  LIBRARY_OUTPUT_DIRECTORY ${python_package_dir})
if(NOT PLANEFRAME_TESTS)
  set_target_properties(planeframe_python PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()

# The package's Python files beside the extension.
file(GLOB python_package_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/planeframe/*.py)
set(python_package_copies)
foreach(python_file ${python_package_files})
  get_filename_component(python_file_name ${python_file} NAME)
  add_custom_command(OUTPUT ${python_package_dir}/${python_file_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${python_file} ${python_package_dir}/${python_file_name}
    DEPENDS ${python_file})
  list(APPEND python_package_copies ${python_package_dir}/${python_file_name})
endforeach()
add_custom_target(planeframe_python_package DEPENDS ${python_package_copies})
add_dependencies(planeframe_python planeframe_python_package)

# `make install` and the Debian package (`make package`). Included last from
# the top-level CMakeLists.txt, so that every program target is known here.
#
#   bin/                     the programs
#   share/man/man1/          their man pages
#   share/doc/planeframe/    README.md, LICENSE and the examples
#   share/planeframe/        planeframe-workbench.html, when `make web` built it
#
# The Debian package (PLANEFRAME_DEBIAN_PACKAGE=ON, prefix /usr) has the
# licence in the copyright file Debian expects in that folder, beside its
# changelog, instead of LICENSE.
option(PLANEFRAME_DEBIAN_PACKAGE "Lay the documentation out for the Debian package" OFF)
set(PLANEFRAME_DOC_DIR share/doc/planeframe)

set(PLANEFRAME_PROGRAMS planeframe)
if(TARGET planeframe-report)
  list(APPEND PLANEFRAME_PROGRAMS planeframe-report)
endif()
# `cmake --build BUILD --target programs`: what `make install` and the
# package need, without the test suite.
add_custom_target(programs DEPENDS ${PLANEFRAME_PROGRAMS} man_pages)

install(TARGETS ${PLANEFRAME_PROGRAMS} RUNTIME DESTINATION bin)
foreach(program ${PLANEFRAME_PROGRAMS})
  foreach(page ${PLANEFRAME_MAN_OUTPUTS})
    get_filename_component(page_name ${page} NAME)
    if(page_name MATCHES "^${program}\\.1")
      install(FILES ${page} DESTINATION share/man/man1)
    endif()
  endforeach()
endforeach()

# The workbench page of `make web` (build-web/planeframe-workbench.html),
# when it has been built: share/planeframe/planeframe-workbench.html.
set(PLANEFRAME_WORKBENCH_PAGE ${PROJECT_SOURCE_DIR}/build-web/planeframe-workbench.html
    CACHE FILEPATH "The workbench page that make install and the packages carry when it exists")
install(FILES ${PLANEFRAME_WORKBENCH_PAGE} DESTINATION share/planeframe OPTIONAL)

install(FILES README.md DESTINATION ${PLANEFRAME_DOC_DIR})
install(DIRECTORY examples DESTINATION ${PLANEFRAME_DOC_DIR})

if(NOT PLANEFRAME_DEBIAN_PACKAGE)
  install(FILES LICENSE DESTINATION ${PLANEFRAME_DOC_DIR})
  return()
endif()

# The package is native (no Debian revision), so its changelog is
# changelog.gz; its newest entry must name this version.
file(STRINGS packaging/changelog PLANEFRAME_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT PLANEFRAME_CHANGELOG_TOP MATCHES "^planeframe \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
find_program(PLANEFRAME_GZIP gzip REQUIRED)
add_custom_command(OUTPUT changelog.gz
  COMMAND ${PLANEFRAME_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
add_dependencies(programs debian_changelog)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${PLANEFRAME_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME planeframe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The planeframe authors <planeframe@users.noreply.invalid>")
set(PLANEFRAME_MAINTAINER "${CPACK_PACKAGE_CONTACT}" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLANEFRAME_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "linear static analysis of plane rigid frames")
# The extended description; CPack puts the summary above it.
file(READ packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
# Depends: from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

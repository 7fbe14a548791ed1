# Everything a desktop install needs beyond the programs and the help: metainfo,
# icons, man pages, package documents; the checks of them; and the Debian package.
# Included from the root CMakeLists.txt after the programs are defined.

set(NOLV_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX expression of the program's licence (metainfo)")
set(NOLV_RELEASE_DATE "2026-12-13" CACHE STRING "Release date of this version (metainfo, man pages)")
set(NOLV_MAINTAINER "${NOLV_MAKER_NAME} <maintainers@nolv-manager.example.org>" CACHE STRING "Maintainer of the Debian package")

# The maker's web address, when there is one: the metainfo's homepage, and the README's
# screenshots published under it. Without one both are left out rather than made up.
string(REGEX REPLACE "/+$" "" nolv_url "${NOLV_MAKER_URL}")
set(NOLV_METAINFO_URL "")
set(NOLV_METAINFO_SCREENSHOTS "")
if(nolv_url)
  set(NOLV_METAINFO_URL "\n  <url type=\"homepage\">${NOLV_MAKER_URL}</url>")
  set(shots "\n  <screenshots>")
  foreach(shot
      "insertion-tab|The Insertion tab"
      "system-tab|The System tab"
      "sub-tab|The Ins.Sub tab"
      "insertion-result|Messages of the insertion effect"
      "system-result|The message of a system effect"
      "sub-result|Messages of the insertion effect's sends and controls")
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 file)
    list(GET parts 1 caption)
    set(type "")
    if(file STREQUAL "insertion-tab")
      set(type " type=\"default\"")
    endif()
    string(APPEND shots "\n    <screenshot${type}>\n      <caption>${caption}</caption>\n"
                        "      <image>${nolv_url}/docs/screenshots/${file}.png</image>\n    </screenshot>")
  endforeach()
  string(APPEND shots "\n  </screenshots>")
  set(NOLV_METAINFO_SCREENSHOTS "${shots}")
endif()

set(NOLV_PKG_DIR ${CMAKE_CURRENT_LIST_DIR})
set(NOLV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/nolv-manager)

# Files of a Debian package must be root-owned 644/755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# AppStream metainfo. AppStream wants a reverse-domain component id: the maker's host
# reversed (nolv-manager.example.org -> org.example.nolv_manager), the id the program has
# always had while there is no address. The desktop entry keeps its short name
# nolv-manager.desktop (the metainfo names it as the launchable).
set(nolv_app_id "org.example.nolv_manager")
if(nolv_url MATCHES "^[a-z]+://([^/:]+)")
  string(REPLACE "-" "_" nolv_host "${CMAKE_MATCH_1}")
  string(REPLACE "." ";" nolv_host_parts "${nolv_host}")
  list(REVERSE nolv_host_parts)
  list(JOIN nolv_host_parts "." nolv_app_id)
endif()
set(NOLV_APP_ID "${nolv_app_id}" CACHE STRING "AppStream component id (reverse domain name)")
configure_file(${NOLV_PKG_DIR}/metainfo.xml.in ${CMAKE_BINARY_DIR}/${NOLV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${NOLV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the SVG and PNGs drawn from it by tools/icons.sh (kept in the repository so
# that building needs no SVG renderer).
install(FILES ${NOLV_PKG_DIR}/icons/nolv-manager.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${NOLV_PKG_DIR}/icons/nolv-manager-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME nolv-manager.png)
endforeach()

# Man pages and the changelog, compressed as Debian wants them (gzip -9n: no name, no time stamp).
find_program(NOLV_GZIP gzip REQUIRED)
set(NOLV_GZIPPED)
# The pages in the sources are whole man pages that name no version; the built ones
# carry the project version in their footer (.TH "Nolv Manager" -> "Nolv Manager 3.8.3").
foreach(page nolv-manager.1 nolv-cli.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOLV_PKG_DIR}/man/${page})
  file(READ ${NOLV_PKG_DIR}/man/${page} text)
  string(REGEX REPLACE "^(\\.TH [^\n]*\"Nolv Manager)\"" "\\1 ${PROJECT_VERSION}\"" text "${text}")
  if(NOT text MATCHES "^\\.TH [^\n]*\"Nolv Manager ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "packaging/man/${page}: its .TH line names no \"Nolv Manager\" source")
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/man/${page} CONTENT "${text}")
endforeach()
configure_file(${NOLV_PKG_DIR}/changelog ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
foreach(file man/nolv-manager.1 man/nolv-cli.1 doc/changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
    COMMAND ${NOLV_GZIP} -9nkf ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/${file})
  list(APPEND NOLV_GZIPPED ${CMAKE_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(nolv-docs ALL DEPENDS ${NOLV_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/man/nolv-manager.1.gz ${CMAKE_BINARY_DIR}/man/nolv-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${NOLV_PKG_DIR}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${NOLV_DOC_DIR})

# Checks: both validators on the built files, and an install into a scratch prefix.
if(BUILD_TESTING)
  find_program(NOLV_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(NOLV_APPSTREAMCLI appstreamcli)
  foreach(tool NOLV_DESKTOP_FILE_VALIDATE NOLV_APPSTREAMCLI)
    if(NOT ${tool})
      message(WARNING "${tool} not found: install desktop-file-utils and appstream (tools/setup.sh test does)")
      set(${tool} ${tool}-not-found)
    endif()
  endforeach()
  add_test(NAME packaging_desktop_entry
           COMMAND ${NOLV_DESKTOP_FILE_VALIDATE} ${CMAKE_BINARY_DIR}/nolv-manager.desktop)
  add_test(NAME packaging_metainfo
           COMMAND ${NOLV_APPSTREAMCLI} validate --no-net --explain ${CMAKE_BINARY_DIR}/${NOLV_APP_ID}.metainfo.xml)
  add_test(NAME packaging_install
           COMMAND ${CMAKE_COMMAND}
             -DBUILD_DIR=${CMAKE_BINARY_DIR}
             -DPREFIX=${CMAKE_BINARY_DIR}/install-check
             -DDESKTOP_FILE_VALIDATE=${NOLV_DESKTOP_FILE_VALIDATE}
             -DAPPSTREAMCLI=${NOLV_APPSTREAMCLI}
             -DAPP_ID=${NOLV_APP_ID}
             -DVERSION=${PROJECT_VERSION}
             -P ${NOLV_PKG_DIR}/check_install.cmake)
  set_tests_properties(packaging_install PROPERTIES TIMEOUT 120)
  find_program(NOLV_READELF readelf REQUIRED)
  add_test(NAME packaging_cli_without_qt
           COMMAND ${CMAKE_COMMAND}
             -DCLI=$<TARGET_FILE:nolv-cli>
             -DREADELF=${NOLV_READELF}
             -DSCRATCH=${CMAKE_BINARY_DIR}/cli-without-qt
             -P ${NOLV_PKG_DIR}/check_cli_without_qt.cmake)
  find_program(NOLV_DPKG_DEB dpkg-deb)
  if(NOT NOLV_DPKG_DEB)
    set(NOLV_DPKG_DEB "")
  endif()
  add_test(NAME packaging_versions
           COMMAND ${CMAKE_COMMAND}
             -DBUILD_DIR=${CMAKE_BINARY_DIR}
             -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
             -DVERSION=${PROJECT_VERSION}
             -DAPP_ID=${NOLV_APP_ID}
             -DCPACK=${CMAKE_CPACK_COMMAND}
             -DDPKG_DEB=${NOLV_DPKG_DEB}
             -P ${NOLV_PKG_DIR}/check_versions.cmake)
  # It builds the package from the whole build tree, as a user would.
  set_tests_properties(packaging_versions PROPERTIES TIMEOUT 300 RUN_SERIAL ON)
  set_tests_properties(packaging_desktop_entry packaging_metainfo packaging_install packaging_versions packaging_cli_without_qt
                       PROPERTIES LABELS packaging)
endif()

# Debian package: cpack -G DEB (in the build directory).
set(CPACK_PACKAGE_NAME nolv-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${NOLV_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "${NOLV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GS system-exclusive messages for effect settings")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NOLV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(nolv_url)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NOLV_MAKER_URL}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese interface texts need a Japanese font, and Qt's own texts (standard buttons,
# context menus) its translations; the GTK theme plug-in is Qt's own suggestion.
# libjack only for JACK ports (its module is loaded on demand; cpack_project.cmake.in
# keeps it out of Depends).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n, qt6-qpa-plugins, libjack-jackd2-0 | libjack-0.125")
configure_file(${NOLV_PKG_DIR}/cpack_project.cmake.in ${CMAKE_BINARY_DIR}/cpack_project.cmake.gen @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/cpack_project.cmake INPUT ${CMAKE_BINARY_DIR}/cpack_project.cmake.gen)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_project.cmake)
# The extended description; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Nolv Manager is a small desktop tool for musicians who drive a GS-format
sound module from a sequencer. Pick an effect setting on screen (the
insertion effect with its 64 types, its sends and control sources, or the
system reverb, chorus, delay and EQ) and the program shows the exact GS
Data Set 1 system-exclusive message as hex text, ready to paste into the
sequencer's event list, or sent to a MIDI output port (ALSA or JACK) and
saved as a .syx or Standard MIDI File.

The command-line tool nolv-cli prints, decodes, saves and sends the same
messages without a window.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

# Installs the build into a scratch prefix and checks that every file is in its place,
# that both validators accept the installed desktop entry and metainfo, and that the
# installed command-line tool runs.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DDESKTOP_FILE_VALIDATE=... -DAPPSTREAMCLI=... -DAPP_ID=... -DVERSION=... -P check_install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
  bin/nolv-manager
  bin/nolv-cli
  share/nolv-manager/help/NOLV_M/index.html
  share/nolv-manager/help/NOLV_M/en/index.html
  share/nolv-manager/translations/nolv-manager_en.qm
  share/applications/nolv-manager.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/nolv-manager.svg
  share/icons/hicolor/16x16/apps/nolv-manager.png
  share/icons/hicolor/32x32/apps/nolv-manager.png
  share/icons/hicolor/48x48/apps/nolv-manager.png
  share/icons/hicolor/64x64/apps/nolv-manager.png
  share/icons/hicolor/128x128/apps/nolv-manager.png
  share/icons/hicolor/256x256/apps/nolv-manager.png
  share/man/man1/nolv-manager.1.gz
  share/man/man1/nolv-cli.1.gz
  share/doc/nolv-manager/copyright
  share/doc/nolv-manager/changelog.gz)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(program bin/nolv-manager bin/nolv-cli)
  execute_process(COMMAND test -x ${PREFIX}/${program} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "not executable: ${program}")
  endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/nolv-manager.desktop
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "desktop-file-validate rejects the installed desktop entry")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "appstreamcli rejects the installed metainfo")
endif()

# The MIDI modules are installed in the program's library folder, and the installed
# tool finds them from its new place.
file(GLOB_RECURSE modules ${PREFIX}/lib*/nolv-manager/nolv-midi-*.so)
list(LENGTH modules module_count)
if(NOT module_count EQUAL 2)
  message(SEND_ERROR "MIDI modules installed: '${modules}', expected nolv-midi-alsa.so and nolv-midi-jack.so")
endif()
# nolv-cli's Qt part (the commands that need MIDI ports) lies beside them.
file(GLOB_RECURSE cli_qt ${PREFIX}/lib*/nolv-manager/nolv-cli-qt.so)
if(NOT cli_qt)
  message(SEND_ERROR "nolv-cli's Qt part nolv-cli-qt.so is not installed beside the MIDI modules")
endif()
execute_process(COMMAND ${PREFIX}/bin/nolv-cli ports RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(err MATCHES "could not be loaded")
  message(SEND_ERROR "installed nolv-cli ports does not find its MIDI modules: ${err}")
endif()

# The installed tool runs from its new place.
execute_process(COMMAND ${PREFIX}/bin/nolv-cli gs RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "F0 41 10 42 12 40 00 7F 00 41 F7")
  message(SEND_ERROR "installed nolv-cli gs printed '${out}' (exit ${rc})")
endif()
execute_process(COMMAND ${PREFIX}/bin/nolv-cli --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "nolv-cli ${VERSION}\n")
  message(SEND_ERROR "installed nolv-cli --version printed '${out}' (exit ${rc}), not the project version ${VERSION}")
endif()

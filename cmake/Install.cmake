# Installing: the program directory (converter, encoder, their modules and
# files side by side, as the program expects them) goes to
# <prefix>/lib/lumo-video-converter/, with a lumo-converter launcher in
# <prefix>/bin and the desktop entry, icons and AppStream data where desktops
# look for them. The program finds its folder through the launcher's real
# path.
include(GNUInstallDirs)
set(LUMO_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/lumo-video-converter)
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  # A multiarch libdir (lib/x86_64-linux-gnu) is for libraries, not for a
  # program folder.
  set(LUMO_INSTALL_PROGRAM_DIR lib/lumo-video-converter)
endif()

install(TARGETS lumo-converter lumoenc RUNTIME DESTINATION ${LUMO_INSTALL_PROGRAM_DIR})
install(TARGETS SkinLoom VaruzUvudiv LIBRARY DESTINATION ${LUMO_INSTALL_PROGRAM_DIR})
install(TARGETS regsvr32 RUNTIME DESTINATION ${LUMO_INSTALL_PROGRAM_DIR}/system)
install(TARGETS hhctrl winhlp32 LIBRARY DESTINATION ${LUMO_INSTALL_PROGRAM_DIR}/system)
install(FILES ${LUMO_BIN_DIR}/tips.txt ${LUMO_BIN_DIR}/version.ini
        DESTINATION ${LUMO_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${LUMO_BIN_DIR}/help.chm DESTINATION ${LUMO_INSTALL_PROGRAM_DIR})

# The launcher is a relative symlink, so the installed tree can be moved
# and packaged as a whole.
file(RELATIVE_PATH LUMO_LAUNCHER_TARGET /${CMAKE_INSTALL_BINDIR} /${LUMO_INSTALL_PROGRAM_DIR}/lumo-converter)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/lumo-converter\")
  file(CREATE_LINK \"${LUMO_LAUNCHER_TARGET}\" \"\${bin}/lumo-converter\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/lumo-converter\")
")

install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/lumo-converter.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/io.github.lumo.videoconverter.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program's icon (resource 128) in each size the artwork has.
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/artwork/icon-128-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lumo-converter.png)
endforeach()

# Install rules for the desktop (launcher entry, icon, AppStream metainfo) and
# the Debian package. Included from the top-level CMakeLists.txt.

include(GNUInstallDirs)

set(TAPBARS_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)

# The launcher entry keeps the binary's name: Qt gives the window that name as
# its Wayland app id and X11 class, which is how a desktop ties the window to
# this entry and its icon. AppStream wants a reverse-DNS component id.
install(FILES ${TAPBARS_DATA_DIR}/tapbars.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAPBARS_DATA_DIR}/tapbars.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAPBARS_DATA_DIR}/org.tapbars.tapbars.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# cpack -G DEB in the build folder builds tapbars_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tapbars)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tapbars developers")
set(CPACK_PACKAGE_CONTACT "tapbars developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows raw sound-capture bytes on nine LED bars")
set(CPACK_PACKAGE_DESCRIPTION
    "Press start and, about five times a second, each of nine LED bars takes the
value of one raw byte of the block just captured from the default sound
capture device (16-bit PCM, mono, 8000 Hz). No level or spectrum is computed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: what dpkg-shlibdeps finds the binary linked to (libqt6gui6 carries
# the X11 platform plugin too). Recommends: what is loaded at run time on a
# Wayland desktop (Qt's Wayland plugin) and what takes ALSA's default device
# to the sound server.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libasound2-plugins | pipewire-alsa")
include(CPack)

# Install rules beside the binary's own: the launcher entry, its icon, the
# AppStream metainfo and the manual page. Included from the top-level
# CMakeLists.txt; debian/rules packages what they install.

include(GNUInstallDirs)

set(TAPBARS_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)

# The launcher entry is named after the AppStream id, which the program also
# gives Qt as its desktop file name: the Wayland app id and the X11 class
# lead a desktop to this entry and its icon.
install(FILES ${TAPBARS_DATA_DIR}/org.tapbars.tapbars.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAPBARS_DATA_DIR}/tapbars.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The metainfo's release and the manual page carry the version and date of
# debian/changelog's top entry (TAPBARS_RELEASE_*, from the top-level file).
configure_file(${TAPBARS_DATA_DIR}/org.tapbars.tapbars.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/org.tapbars.tapbars.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.tapbars.tapbars.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${TAPBARS_DATA_DIR}/tapbars.1.in ${CMAKE_CURRENT_BINARY_DIR}/tapbars.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tapbars.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

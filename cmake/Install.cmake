# Install rules beside the binary's own: the launcher entry, its icon, the
# AppStream metainfo and the manual page, with their translations
# (cmake/DataTranslations.cmake). Included from the top-level
# CMakeLists.txt; debian/rules packages what they install.

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/DataTranslations.cmake)

# The launcher entry is named after the AppStream id, which the program also
# gives Qt as its desktop file name: the Wayland app id and the X11 class
# lead a desktop to this entry and its icon.
install(FILES ${TAPBARS_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/tapbars.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TAPBARS_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TAPBARS_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(lang ${TAPBARS_LINGUAS})
    install(FILES ${TAPBARS_MAN_PAGE_${lang}} DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
endforeach()

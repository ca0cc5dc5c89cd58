# The launcher entry, the metainfo and the manual page in each language of
# po/LINGUAS: gettext catalogues in po/ for the first two (msgfmt's desktop
# and XML modes), po4a's in po/man/ for the manual page. Included from
# cmake/Install.cmake, which installs what this builds:
#   TAPBARS_DESKTOP_FILE, TAPBARS_METAINFO_FILE  the translated files
#   TAPBARS_MAN_PAGE                             the English manual page
#   TAPBARS_MAN_PAGE_<lang>                      its translation
#   TAPBARS_LINGUAS                              the languages
#   TAPBARS_DATA_POT                             the template of po/*.po
#   TAPBARS_PO4A                                 po4a with its configuration
# The target tapbars-pot extracts the templates again and merges them into
# every .po file (docs/translating.md).

find_program(TAPBARS_MSGFMT msgfmt REQUIRED)
find_program(TAPBARS_XGETTEXT xgettext REQUIRED)
find_program(TAPBARS_MSGCAT msgcat REQUIRED)
find_program(TAPBARS_MSGMERGE msgmerge REQUIRED)
find_program(TAPBARS_PO4A_PROGRAM po4a REQUIRED)
# AppStream's own ITS rules for metainfo (package appstream): gettext carries
# an older copy, which knows fewer of the metainfo's translatable elements.
set(its_dirs)
foreach(prefix ${CMAKE_SYSTEM_PREFIX_PATH})
    list(APPEND its_dirs ${prefix}/share/gettext/its)
endforeach()
find_file(TAPBARS_METAINFO_ITS metainfo.its PATHS ${its_dirs} NO_DEFAULT_PATH REQUIRED)
get_filename_component(its_dir ${TAPBARS_METAINFO_ITS} DIRECTORY)
get_filename_component(TAPBARS_GETTEXT_DATA_DIR ${its_dir} DIRECTORY)

set(data_dir ${PROJECT_SOURCE_DIR}/data)
set(po_dir ${PROJECT_SOURCE_DIR}/po)
set(out_dir ${PROJECT_BINARY_DIR}/data)
set(pot_dir ${PROJECT_BINARY_DIR}/po)
# The commands write into these; Ninja makes an output's folder, Make does not.
file(MAKE_DIRECTORY ${out_dir}/en ${pot_dir}/man)

file(STRINGS ${po_dir}/LINGUAS TAPBARS_LINGUAS REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" TAPBARS_LINGUAS "${TAPBARS_LINGUAS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po_dir}/LINGUAS)
set(data_po)
set(man_po)
foreach(lang ${TAPBARS_LINGUAS})
    list(APPEND data_po ${po_dir}/${lang}.po)
    list(APPEND man_po ${po_dir}/man/${lang}.po)
endforeach()

# The release's version and date (TAPBARS_RELEASE_*, from the top-level
# file), every release's notes, and where to report faults
# (TAPBARS_BUG_REPORT) are filled in after translation, as placeholders in
# the catalogues: a new release or address leaves every translation as it
# is. The English manual page needs no translating step.
configure_file(${data_dir}/tapbars.1.in ${out_dir}/tapbars.1 @ONLY)
set(TAPBARS_MAN_PAGE ${out_dir}/tapbars.1)
set(fill_in ${CMAKE_COMMAND}
    -DTAPBARS_RELEASE_DATE=${TAPBARS_RELEASE_DATE}
    -DTAPBARS_RELEASE_UPSTREAM=${TAPBARS_RELEASE_UPSTREAM})

set(TAPBARS_DESKTOP_FILE ${out_dir}/org.tapbars.tapbars.desktop)
add_custom_command(OUTPUT ${TAPBARS_DESKTOP_FILE}
    COMMAND ${TAPBARS_MSGFMT} --desktop --template=${data_dir}/org.tapbars.tapbars.desktop.in
            -d ${po_dir} -o ${TAPBARS_DESKTOP_FILE}
    DEPENDS ${data_dir}/org.tapbars.tapbars.desktop.in ${po_dir}/LINGUAS ${data_po}
    VERBATIM)

# The metainfo's release notes come from debian/changelog (one source); the
# address for reports is written as XML, and a web one becomes the bug
# tracker link in place of the description's paragraph. msgfmt picks the
# ITS rules by the name, which must end in .metainfo.xml.
tapbars_changelog_releases(${PROJECT_SOURCE_DIR}/debian/changelog releases)
# Written only when it changes; as it is, with no ${} or @@ filled in.
set(releases_file ${out_dir}/releases.xml)
if(EXISTS ${releases_file})
    file(READ ${releases_file} old_releases)
endif()
if(NOT "${old_releases}" STREQUAL "${releases}")
    file(WRITE ${releases_file} "${releases}")
endif()
string(REPLACE "&" "&amp;" report_xml "${TAPBARS_BUG_REPORT}")
string(REPLACE "<" "&lt;" report_xml "${report_xml}")
set(tracker "")
set(by_link OFF)
if(TAPBARS_BUG_REPORT MATCHES "^https?://")
    set(tracker "<url type=\"bugtracker\">${report_xml}</url>")
    set(by_link ON)
endif()
# The command lines keep each ";" (of an escaped "&", say) whole.
string(REPLACE ";" "$<SEMICOLON>" report_xml "${report_xml}")
string(REPLACE ";" "$<SEMICOLON>" tracker "${tracker}")
string(REPLACE ";" "$<SEMICOLON>" report "${TAPBARS_BUG_REPORT}")
configure_file(${data_dir}/org.tapbars.tapbars.metainfo.xml.in
               ${out_dir}/en/org.tapbars.tapbars.metainfo.xml COPYONLY)
set(TAPBARS_METAINFO_FILE ${out_dir}/org.tapbars.tapbars.metainfo.xml)
add_custom_command(OUTPUT ${TAPBARS_METAINFO_FILE}
    COMMAND ${CMAKE_COMMAND} -E env GETTEXTDATADIRS=${TAPBARS_GETTEXT_DATA_DIR}
            ${TAPBARS_MSGFMT} --xml --template=${out_dir}/en/org.tapbars.tapbars.metainfo.xml
            -d ${po_dir} -o ${TAPBARS_METAINFO_FILE}.in
    COMMAND ${fill_in} -DTAPBARS_BUG_REPORT=${report_xml} -DTAPBARS_BUG_TRACKER=${tracker}
            -DTAPBARS_REPORT_BY_LINK=${by_link}
            -DTAPBARS_RELEASES_FILE=${releases_file}
            -DIN=${TAPBARS_METAINFO_FILE}.in -DOUT=${TAPBARS_METAINFO_FILE}
            -P ${PROJECT_SOURCE_DIR}/cmake/ConfigureAtOnly.cmake
    DEPENDS ${out_dir}/en/org.tapbars.tapbars.metainfo.xml ${releases_file}
            ${po_dir}/LINGUAS ${data_po} ${PROJECT_SOURCE_DIR}/cmake/ConfigureAtOnly.cmake
    VERBATIM)

# The manual page is translated from its template, placeholders and all
# (see above). Every translation is written whatever its share (--keep 0): the test
# data_translations is what fails on a missing string. po4a runs from the source tree's root, as
# po/man/po4a.cfg expects.
string(REPLACE ";" " " langs "${TAPBARS_LINGUAS}")
set(TAPBARS_MAN_POT ${pot_dir}/man/tapbars.1.pot)
set(TAPBARS_PO4A ${TAPBARS_PO4A_PROGRAM} --variable "langs=${langs}"
    --variable pot=${TAPBARS_MAN_POT} --variable out=${out_dir}/man ${po_dir}/man/po4a.cfg)
set(man_pages)
set(configure_pages)
foreach(lang ${TAPBARS_LINGUAS})
    set(page ${out_dir}/man/${lang}/tapbars.1)
    set(TAPBARS_MAN_PAGE_${lang} ${page})
    file(MAKE_DIRECTORY ${out_dir}/man/${lang})
    list(APPEND man_pages ${page})
    list(APPEND configure_pages
        COMMAND ${fill_in} -DTAPBARS_BUG_REPORT=${report}
                -DIN=${page}.in -DOUT=${page}
                -P ${PROJECT_SOURCE_DIR}/cmake/ConfigureAtOnly.cmake)
endforeach()
add_custom_command(OUTPUT ${man_pages}
    COMMAND ${TAPBARS_PO4A} --no-update --force --keep 0
    ${configure_pages}
    DEPENDS ${data_dir}/tapbars.1.in ${po_dir}/man/po4a.cfg ${man_po}
            ${PROJECT_SOURCE_DIR}/cmake/ConfigureAtOnly.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)

add_custom_target(tapbars_data_translations ALL
    DEPENDS ${TAPBARS_DESKTOP_FILE} ${TAPBARS_METAINFO_FILE} ${man_pages})

# The template of po/*.po, built with everything else so that the test
# data_translations compares the catalogues with the sources as they are.
# The launcher entry's Name is the program's name and stays as it is.
set(TAPBARS_DATA_POT ${pot_dir}/tapbars.pot)
add_custom_command(OUTPUT ${TAPBARS_DATA_POT}
    COMMAND ${TAPBARS_XGETTEXT} --language=Desktop --keyword= --keyword=GenericName
            --keyword=Comment --keyword=Keywords --from-code=UTF-8 --package-name=tapbars
            -o ${pot_dir}/desktop.pot org.tapbars.tapbars.desktop.in
    COMMAND ${TAPBARS_XGETTEXT} --its=${TAPBARS_METAINFO_ITS} --from-code=UTF-8
            --package-name=tapbars -o ${pot_dir}/metainfo.pot org.tapbars.tapbars.metainfo.xml.in
    COMMAND ${TAPBARS_MSGCAT} --use-first -o ${TAPBARS_DATA_POT}
            ${pot_dir}/desktop.pot ${pot_dir}/metainfo.pot
    DEPENDS ${data_dir}/org.tapbars.tapbars.desktop.in
            ${data_dir}/org.tapbars.tapbars.metainfo.xml.in
    WORKING_DIRECTORY ${data_dir}
    VERBATIM)
add_custom_target(tapbars_data_pot ALL DEPENDS ${TAPBARS_DATA_POT})

# One command for translators: fresh templates, merged into each catalogue
# (po4a merges the manual page's itself).
set(merge_commands)
foreach(lang ${TAPBARS_LINGUAS})
    list(APPEND merge_commands
        COMMAND ${TAPBARS_MSGMERGE} --quiet --update --backup=none
                ${po_dir}/${lang}.po ${TAPBARS_DATA_POT})
endforeach()
add_custom_target(tapbars-pot ${merge_commands}
    COMMAND ${TAPBARS_PO4A} --no-translations --force
    DEPENDS ${TAPBARS_DATA_POT}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Templates in ${pot_dir}, merged into po/*.po and po/man/*.po"
    VERBATIM)

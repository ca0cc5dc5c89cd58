# The release's version and date, read from the top entry of debian/changelog:
# the version has one home, and every rebuild Debian or a derivative makes
# (binNMU, NMU, stable update, backport, +really, an epoch) must still build.
#
# tapbars_upstream_version(<debian-version> <prefix>) sets in the caller:
#   <prefix>_UPSTREAM  the upstream release packaged, e.g. 0.1.0 or 0.1.0~rc1
#   <prefix>_NUMERIC   its x.y.z, for project(VERSION)
#   <prefix>_ERROR     why the version was refused (empty when it was taken)
# The rules, in order:
#   - the whole string must be a Debian version: [epoch:]upstream[-revision];
#   - the epoch ("1:") and the Debian revision (after the last "-") go;
#   - "A+reallyB" packages B under a higher number, so B is what is built;
#   - the rest starts with the upstream x.y.z; a "~alpha", "~beta", "~rc" or
#     "~pre" right after it (and its number) is upstream's pre-release and
#     stays in <prefix>_UPSTREAM, while its x.y.z is the release it leads to
#     (0.1.0~rc1 -> 0.1.0: project(VERSION) takes numbers only);
#   - anything after that is a native package's own suffix (+b1, +nmu1,
#     +deb13u1, ~bpo13+1, ubuntu1, +dfsg) and goes.
#
# tapbars_changelog_release(<changelog> <prefix>) does that for the top entry
# of <changelog>, sets <prefix>_DEBIAN (the whole version) and <prefix>_DATE
# (the release's date as YYYY-MM-DD, from the " -- " trailer line of the
# oldest entry in the run of top entries packaging that upstream version: a
# binNMU or stable update does not move it) too, and stops with FATAL_ERROR
# naming the file when either cannot be read.

function(tapbars_upstream_version version prefix)
    set(upstream "")
    set(numeric "")
    set(error "")
    if(NOT version MATCHES "^([0-9]+:)?[0-9][A-Za-z0-9.+~:-]*$")
        set(error "not a Debian version ([epoch:]upstream[-revision])")
    else()
        string(REGEX MATCH "[^:]*$" rest "${version}")
        if(version MATCHES ":.*:")
            set(error "a colon outside the epoch")
        elseif(rest MATCHES "^(.*)-([^-]*)$")
            set(rest "${CMAKE_MATCH_1}")
            if(NOT CMAKE_MATCH_2 MATCHES "^[A-Za-z0-9.+~]+$")
                set(error "an empty Debian revision")
            endif()
        endif()
    endif()
    if(NOT error)
        string(FIND "${rest}" "+really" really REVERSE)
        if(really GREATER_EQUAL 0)
            math(EXPR really "${really} + 7")
            string(SUBSTRING "${rest}" ${really} -1 rest)
        endif()
        if(rest MATCHES "^(([0-9]+\\.[0-9]+\\.[0-9]+)(~(alpha|beta|rc|pre)[0-9]*)?)(.*)$")
            set(upstream "${CMAKE_MATCH_1}")
            set(numeric "${CMAKE_MATCH_2}")
            if(CMAKE_MATCH_5 MATCHES "^[0-9.]") # 0.1.0.1 is not x.y.z
                set(upstream "")
                set(numeric "")
            endif()
        endif()
        if(upstream STREQUAL "")
            set(error "the upstream version \"${rest}\" does not start with x.y.z")
        endif()
    endif()
    set(${prefix}_UPSTREAM "${upstream}" PARENT_SCOPE)
    set(${prefix}_NUMERIC "${numeric}" PARENT_SCOPE)
    set(${prefix}_ERROR "${error}" PARENT_SCOPE)
endfunction()

# The date of a trailer line (" -- name <email>  Tue, 15 Dec 2026 12:00:00
# +0000") as YYYY-MM-DD, or "".
function(_tapbars_trailer_date line out)
    set(date "")
    if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], +([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(day "${CMAKE_MATCH_1}")
        set(year "${CMAKE_MATCH_3}")
        set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
        list(FIND months "${CMAKE_MATCH_2}" month)
        if(month GREATER_EQUAL 0 AND day GREATER_EQUAL 1 AND day LESS_EQUAL 31)
            math(EXPR month "${month} + 1")
            string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
            string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
            set(date "${year}-${month}-${day}")
        endif()
    endif()
    set(${out} "${date}" PARENT_SCOPE)
endfunction()

function(tapbars_changelog_release changelog prefix)
    # A new changelog entry configures again: the version goes into files.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
    file(STRINGS "${changelog}" lines)
    list(POP_FRONT lines top)
    if(NOT top MATCHES "^[a-z0-9][a-z0-9.+-]+ \\(([^) ]*)\\) ")
        message(FATAL_ERROR "${changelog}: its first line names no version: \"${top}\"")
    endif()
    set(version "${CMAKE_MATCH_1}")
    tapbars_upstream_version("${version}" v)
    if(v_ERROR)
        message(FATAL_ERROR "${changelog}: version \"${version}\": ${v_ERROR}")
    endif()
    # The release's date: that of the oldest entry in the run of top entries
    # packaging this upstream version, so a rebuild (binNMU, stable update)
    # leaves it alone. Each entry ends with a trailer line dated as date -R.
    set(date "")
    set(open TRUE) # an entry whose trailer line is still to come
    foreach(line IN LISTS lines)
        if(line MATCHES "^[a-z0-9][a-z0-9.+-]+ \\(([^) ]*)\\) ")
            set(older "${CMAKE_MATCH_1}")
            if(open)
                break()
            endif()
            tapbars_upstream_version("${older}" older)
            if(NOT older_UPSTREAM STREQUAL v_UPSTREAM)
                break()
            endif()
            set(open TRUE)
        elseif(line MATCHES "^ -- " AND open)
            _tapbars_trailer_date("${line}" entry_date)
            if(NOT entry_date)
                break()
            endif()
            set(date "${entry_date}")
            set(open FALSE)
        endif()
    endforeach()
    if(NOT date)
        message(FATAL_ERROR "${changelog}: the top entry has no trailer line with a date "
                            "(\" -- name <email>  Tue, 15 Dec 2026 12:00:00 +0000\")")
    endif()
    set(${prefix}_DEBIAN "${version}" PARENT_SCOPE)
    set(${prefix}_UPSTREAM "${v_UPSTREAM}" PARENT_SCOPE)
    set(${prefix}_NUMERIC "${v_NUMERIC}" PARENT_SCOPE)
    set(${prefix}_DATE "${date}" PARENT_SCOPE)
endfunction()

# tapbars_changelog_releases(<changelog> <var>) sets <var> to the metainfo's
# <release> elements, newest first: one for each upstream version in
# <changelog>, dated by its oldest entry, its notes the "  * " items of every
# entry packaging it (a binNMU's, "binary-only=yes", are no release notes).
# The notes stay English: the changelog is their one source. The lines are
# taken one by one from the text, never as a CMake list, so that a ";" or a
# "[" in a note comes through.
function(_tapbars_xml_text text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(tapbars_changelog_releases changelog var)
    file(READ "${changelog}" text)
    set(xml "")
    set(upstream "")
    set(items "")
    set(date "")
    set(skip FALSE)
    # Appends the release gathered so far, if it has notes.
    macro(_tapbars_flush_release)
        if(NOT upstream STREQUAL "" AND NOT items STREQUAL "")
            string(APPEND xml "    <release version=\"${upstream}\" date=\"${date}\">\n"
                              "      <description translate=\"no\">\n        <ul>\n"
                              "${items}        </ul>\n      </description>\n    </release>\n")
        endif()
        set(items "")
    endmacro()
    while(NOT text STREQUAL "")
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(line "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${end} line)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${text}" ${end} -1 text)
        endif()
        if(line MATCHES "^[a-z0-9][a-z0-9.+-]+ \\(([^) ]*)\\) ")
            tapbars_upstream_version("${CMAKE_MATCH_1}" entry)
            set(skip FALSE)
            if(line MATCHES "binary-only=yes")
                set(skip TRUE)
            endif()
            if(NOT entry_UPSTREAM STREQUAL upstream)
                _tapbars_flush_release()
                set(upstream "${entry_UPSTREAM}")
            endif()
        elseif(line MATCHES "^ -- ")
            _tapbars_trailer_date("${line}" entry_date)
            if(entry_date)
                set(date "${entry_date}")
            endif()
        elseif(skip)
        elseif(line MATCHES "^  \\* (.*)$")
            _tapbars_xml_text("${CMAKE_MATCH_1}" note)
            string(APPEND items "          <li>${note}</li>\n")
        elseif(line MATCHES "^    +([^ ].*)$")
            _tapbars_xml_text("${CMAKE_MATCH_1}" note)
            if(items MATCHES "</li>\n$") # a note's next line
                string(LENGTH "${items}" length)
                math(EXPR length "${length} - 6")
                string(SUBSTRING "${items}" 0 ${length} items)
                string(APPEND items " ${note}</li>\n")
            endif()
        endif()
    endwhile()
    _tapbars_flush_release()
    string(REGEX REPLACE "\n$" "" xml "${xml}")
    set(${var} "${xml}" PARENT_SCOPE)
endfunction()

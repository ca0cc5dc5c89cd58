# cmake -P tests/debian_version.cmake: the upstream version CMake takes from
# each form of Debian version, the date from the changelog's trailer line, the
# configure error that anything else gives, and the metainfo's release notes. Run by ctest (debian_version).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/DebianChangelog.cmake)

set(failures 0)
macro(fail)
    message(SEND_ERROR ${ARGN})
    math(EXPR failures "${failures} + 1")
endmacro()

# Debian version | upstream | x.y.z
set(taken
    "0.1.0|0.1.0|0.1.0"                              # native
    "0.1.0-1|0.1.0|0.1.0"                            # Debian revision
    "0.1.0+b1|0.1.0|0.1.0"                           # binNMU, native
    "0.1.0-1+b1|0.1.0|0.1.0"                         # binNMU
    "0.1.0-1.1|0.1.0|0.1.0"                          # NMU
    "0.1.0+nmu1|0.1.0|0.1.0"                         # NMU, native
    "0.1.0+deb13u1|0.1.0|0.1.0"                      # stable update, native
    "0.1.0-1+deb13u1|0.1.0|0.1.0"                    # stable update
    "0.1.0-1~deb12u1|0.1.0|0.1.0"                    # rebuilt for an older release
    "0.1.0-1~bpo13+1|0.1.0|0.1.0"                    # backport
    "0.1.0~bpo13+1|0.1.0|0.1.0"                      # backport, native
    "0.1.0-1ubuntu1|0.1.0|0.1.0"                     # a derivative's suffix
    "0.1.0-0ubuntu0.24.04.1|0.1.0|0.1.0"             # a derivative's stable update
    "0.1.0ubuntu1|0.1.0|0.1.0"                       # a derivative's suffix, native
    "0.1.0+rpi1|0.1.0|0.1.0"                         # a derivative's suffix, native
    "1:0.1.0-1|0.1.0|0.1.0"                          # epoch
    "2:0.1.0|0.1.0|0.1.0"                            # epoch, native
    "0.2.0+really0.1.0-1|0.1.0|0.1.0"                # a newer number packaging 0.1.0
    "1:0.2.0+really0.1.0|0.1.0|0.1.0"                # the same, native with an epoch
    "0.1.0+dfsg-1|0.1.0|0.1.0"                       # repacked upstream source
    "0.1.0+dfsg-1+b2|0.1.0|0.1.0"
    "0.1.0~rc1|0.1.0~rc1|0.1.0"                      # upstream's pre-release
    "0.1.0~rc1-1~bpo13+1|0.1.0~rc1|0.1.0"
    "0.1.0~beta2+b1|0.1.0~beta2|0.1.0"
    "0.1.0~alpha|0.1.0~alpha|0.1.0"
    "12.34.567-8|12.34.567|12.34.567"
)
foreach(row IN LISTS taken)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 version)
    list(GET row 1 upstream)
    list(GET row 2 numeric)
    tapbars_upstream_version("${version}" v)
    if(v_ERROR OR NOT v_UPSTREAM STREQUAL upstream OR NOT v_NUMERIC STREQUAL numeric)
        fail("${version}: got \"${v_UPSTREAM}\" \"${v_NUMERIC}\" (${v_ERROR}), "
             "want \"${upstream}\" \"${numeric}\"")
    endif()
endforeach()

# Debian version | the reason given
set(refused
    "|not a Debian version"
    "banana|not a Debian version"
    "v0.1.0|not a Debian version"
    "0.1.0 -1|not a Debian version"
    "0.1.0_1|not a Debian version"
    ":0.1.0|not a Debian version"
    "a:0.1.0|not a Debian version"
    "1:2:0.1.0|a colon outside the epoch"
    "0.1.0-|an empty Debian revision"
    "0.1|\"0.1\" does not start with x.y.z"
    "0.1-1|\"0.1\" does not start with x.y.z"
    "0.1.0.1|\"0.1.0.1\" does not start with x.y.z"
    "0.1.0.1-1|\"0.1.0.1\" does not start with x.y.z"
    "0.1.0+reallybanana-1|\"banana\" does not start with x.y.z"
)
foreach(row IN LISTS refused)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 version)
    list(GET row 1 reason)
    tapbars_upstream_version("${version}" v)
    string(FIND "${v_ERROR}" "${reason}" at)
    if(at LESS 0 OR v_UPSTREAM OR v_NUMERIC)
        fail("\"${version}\": got \"${v_UPSTREAM}\" (${v_ERROR}), want refused: ${reason}")
    endif()
endforeach()

# Whole changelogs, through a configure of their own: what it reads, or how
# it stops. Changelog text (<SC> for ";") | what the configure prints
set(scratch "${CMAKE_CURRENT_BINARY_DIR}/debian_version.d")
file(MAKE_DIRECTORY "${scratch}")
file(WRITE "${scratch}/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/DebianChangelog.cmake)
tapbars_changelog_release(\${CHANGELOG} r)
project(probe VERSION \${r_NUMERIC} LANGUAGES NONE)
message(STATUS \"release \${r_DEBIAN} \${r_UPSTREAM} \${PROJECT_VERSION} \${r_DATE}\")
")
set(entry_body "\n\n  * Release.\n\n")
set(changelogs
    "tapbars (1:0.1.0-1+b1) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Tue, 15 Dec 2026 12:00:00 +0000\n|release 1:0.1.0-1+b1 0.1.0 0.1.0 2026-12-15"
    "tapbars (0.2.0~rc1) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Fri,  1 Jan 2027 00:00:00 +0100\n\ntapbars (0.1.0) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Tue, 15 Dec 2026 12:00:00 +0000\n|release 0.2.0~rc1 0.2.0~rc1 0.2.0 2027-01-01"
    "tapbars (0.1.0-1+b1) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Wed, 16 Dec 2026 00:50:00 +0000\n\ntapbars (0.1.0-1) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Tue, 15 Dec 2026 12:00:00 +0000\n\ntapbars (0.0.9-1) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Mon,  2 Nov 2026 12:00:00 +0000\n|release 0.1.0-1+b1 0.1.0 0.1.0 2026-12-15"
    "tapbars (banana) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Tue, 15 Dec 2026 12:00:00 +0000\n|version \"banana\": not a Debian version"
    "tapbars (0.1) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Tue, 15 Dec 2026 12:00:00 +0000\n|version \"0.1\": the upstream version \"0.1\" does not start with x.y.z"
    "garbage\n|its first line names no version: \"garbage\""
    "tapbars (0.1.0) unstable<SC> urgency=medium${entry_body}|the top entry has no trailer line with a date"
    "tapbars (0.1.0) unstable<SC> urgency=medium${entry_body} -- A <a@example.org>  Tue, 15 Foo 2026 12:00:00 +0000\n|the top entry has no trailer line with a date"
)
foreach(row IN LISTS changelogs)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 text)
    list(GET row 1 want)
    string(REPLACE "<SC>" ";" text "${text}")
    file(WRITE "${scratch}/changelog" "${text}")
    file(REMOVE_RECURSE "${scratch}/build")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${scratch} -B ${scratch}/build -DCHANGELOG=${scratch}/changelog
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \n]+" " " out "${out}") # message() wraps lines
    string(FIND "${out}" "${want}" at)
    string(REGEX MATCH "^release" ok "${want}")
    if(at LESS 0 OR (ok AND NOT rc EQUAL 0) OR (NOT ok AND rc EQUAL 0))
        string(REGEX REPLACE "\n.*" "" first "${text}")
        fail("changelog \"${first}\": exit ${rc}, want \"${want}\", got:\n${out}")
    endif()
endforeach()

# The metainfo's release notes: one release a upstream version, newest
# first, dated by its oldest entry; a binNMU's item is no note; a note's
# next lines join it; XML's characters escaped, and ";", "[", "${...}" and
# "@...@" come through as written.
file(WRITE "${scratch}/changelog" [=[
tapbars (0.2.0-1+b1) unstable; urgency=medium, binary-only=yes

  * Rebuild for libfoo.

 -- Build Daemon <buildd@example.org>  Sat, 02 Jan 2027 12:00:00 +0000

tapbars (0.2.0-1) unstable; urgency=medium

  * Faster; fewer [drops] & <boxes>, ${shlibs:Depends} and @X@ kept,
    on two lines.
  * Second.

 -- A <a@example.org>  Fri, 01 Jan 2027 12:00:00 +0000

tapbars (0.1.0) unstable; urgency=medium

  * First.

 -- A <a@example.org>  Tue, 15 Dec 2026 12:00:00 +0000
]=])
tapbars_changelog_releases("${scratch}/changelog" releases)
set(want [=[
    <release version="0.2.0" date="2027-01-01">
      <description translate="no">
        <ul>
          <li>Faster; fewer [drops] &amp; &lt;boxes&gt;, ${shlibs:Depends} and @X@ kept, on two lines.</li>
          <li>Second.</li>
        </ul>
      </description>
    </release>
    <release version="0.1.0" date="2026-12-15">
      <description translate="no">
        <ul>
          <li>First.</li>
        </ul>
      </description>
    </release>]=])
if(NOT releases STREQUAL want)
    fail("release notes:\n${releases}\nwant:\n${want}")
endif()
file(REMOVE_RECURSE "${scratch}")

if(failures)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()

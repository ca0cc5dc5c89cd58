# cmake -DIN=FILE -DOUT=FILE -DVAR=VALUE... -P ConfigureAtOnly.cmake: fills in
# FILE's @VAR@ placeholders at build time, for files that exist only then.
# -DTAPBARS_RELEASES_FILE=FILE gives @TAPBARS_RELEASES_XML@ that file's text.
# -DTAPBARS_REPORT_BY_LINK=ON drops the metainfo's paragraphs that name
# @TAPBARS_BUG_REPORT@, in every language: a web address goes in its bug
# tracker link instead, as AppStream wants no address in a description.
cmake_minimum_required(VERSION 3.25)
if(DEFINED TAPBARS_RELEASES_FILE)
    file(READ ${TAPBARS_RELEASES_FILE} TAPBARS_RELEASES_XML)
endif()
file(READ ${IN} text)
if(TAPBARS_REPORT_BY_LINK)
    string(REGEX REPLACE "<p( xml:lang=\"[^\"]*\")?>[^<]*@TAPBARS_BUG_REPORT@[^<]*</p>" ""
           text "${text}")
endif()
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${OUT} "${text}")

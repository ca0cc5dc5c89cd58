# cmake -DIN=FILE -DOUT=FILE -DVAR=VALUE... -P ConfigureAtOnly.cmake: fills in
# FILE's @VAR@ placeholders at build time, for files that exist only then.
# -DTAPBARS_RELEASES_FILE=FILE gives @TAPBARS_RELEASES_XML@ that file's lines.
if(DEFINED TAPBARS_RELEASES_FILE)
    file(READ ${TAPBARS_RELEASES_FILE} TAPBARS_RELEASES_XML)
endif()
configure_file(${IN} ${OUT} @ONLY)

# cmake -DIN=FILE -DOUT=FILE -DVAR=VALUE... -P ConfigureAtOnly.cmake: fills in
# FILE's @VAR@ placeholders at build time, for files that exist only then.
configure_file(${IN} ${OUT} @ONLY)

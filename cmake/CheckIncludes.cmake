# Fails when one of SOURCES includes a project header from outside FOLDERS.
list(JOIN FOLDERS "|" allowed)
foreach(source IN LISTS SOURCES)
    file(STRINGS ${source} includes REGEX "^#include \".*\\.h\"")
    list(FILTER includes EXCLUDE REGEX "^#include \"(${allowed})/[^.]*\\.h\"")
    foreach(line IN LISTS includes)
        message(SEND_ERROR "${source}: ${line} reaches outside the modules that this one names")
    endforeach()
endforeach()

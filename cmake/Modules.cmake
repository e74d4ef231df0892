# vantorel_module(<target> <folder> STATIC|SHARED|MODULE|EXECUTABLE
#                 [USES <target>...] [PRIVATE <target>...] [EXCLUDE <regex>])
#
# Makes one target of everything in a folder. Its headers are included as "<folder>/Name.h", and
# only by the targets that name it, directly or through another, under USES or PRIVATE: any other
# include fails the build.
#
# What holds process-wide state and is needed by Networker is SHARED, so that it exists only once.
function(vantorel_module target folder kind)
    cmake_parse_arguments(PARSE_ARGV 3 ARG "" "EXCLUDE" "USES;PRIVATE")

    string(REGEX REPLACE "^.*/" "" leaf ${folder})
    set(directory ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT directory MATCHES "/${leaf}$")
        string(APPEND directory /${leaf})
    endif()
    string(REGEX REPLACE "/${folder}$" "" include_root ${directory})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${directory} ${directory}/*.cpp ${directory}/*.h)
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${ARG_EXCLUDE})
    endif()
    list(TRANSFORM sources PREPEND ${directory}/)

    if(kind STREQUAL "EXECUTABLE")
        add_executable(${target} ${sources})
    else()
        add_library(${target} ${kind} ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${include_root})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE})

    set_property(TARGET ${target} PROPERTY VANTOREL_FOLDERS ${folder})
    set_property(TARGET ${target} PROPERTY VANTOREL_USES ${ARG_USES})
    set_property(GLOBAL APPEND PROPERTY VANTOREL_MODULES ${target})
    set_property(TARGET ${target} PROPERTY VANTOREL_SOURCES ${sources})
    set_property(TARGET ${target} PROPERTY VANTOREL_NAMED ${ARG_USES} ${ARG_PRIVATE})
endfunction()

# The folders whose headers come with the given targets.
function(vantorel_visible_folders result)
    set(folders)
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            get_property(own TARGET ${target} PROPERTY VANTOREL_FOLDERS)
            get_property(uses TARGET ${target} PROPERTY VANTOREL_USES)
            vantorel_visible_folders(inherited ${uses})
            list(APPEND folders ${own} ${inherited})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${result} ${folders} PARENT_SCOPE)
endfunction()

# Runs when every module is known, because a module may name one that is declared later.
function(vantorel_enforce_layers)
    get_property(modules GLOBAL PROPERTY VANTOREL_MODULES)
    set(script ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
    foreach(target IN LISTS modules)
        get_property(named TARGET ${target} PROPERTY VANTOREL_NAMED)
        get_property(sources TARGET ${target} PROPERTY VANTOREL_SOURCES)
        vantorel_visible_folders(folders ${target} ${named})
        set(stamp ${PROJECT_BINARY_DIR}/CMakeFiles/${target}.includes)
        add_custom_command(
            OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} "-DFOLDERS=${folders}" "-DSOURCES=${sources}" -P ${script}
            COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
            DEPENDS ${sources} ${script}
            COMMENT "Checking the includes of ${target}"
            VERBATIM)
        list(APPEND stamps ${stamp})
    endforeach()
    add_custom_target(layers ALL DEPENDS ${stamps})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vantorel_enforce_layers)

# Static linking for a host tool whose runs are short (cedev): resolving libstdc++, ICU, libical and
# SQLite in the dynamic loader took most of a one-day listing.
#
#   dw_link_static(TARGET)
#
# The platform modules keep naming the shared libraries, as every other program wants them. TARGET
# gets the static archives of the same libraries in front of them on its link line, in one group
# (libical needs ICU; ICU's archives need each other), so the archives resolve every symbol and
# --as-needed leaves the shared libraries out of the program. A check after the link fails the
# build when one of them is still needed, so that the program never silently goes back to loading
# them. The program is linked position-dependent: a static ICU has thousands of relocations that a
# position-independent program would apply at every start.
#
# Where the C library's archive links (DW_STATIC_LIBC, on by default), the program is linked fully
# static: no dynamic loader runs at its start, mapping the C library and libm and binding their
# symbols. A fully static link refuses any shared library on its line, so the link runs through
# this module as a launcher that leaves out the shared libraries the platform modules name; their
# archives are on the line already. The program must then not call what the static C library can
# only do by loading modules at run time (the name service: getpwnam, getaddrinfo).
#
# Run as a script, the module is that check (cmake -DDW_PROGRAM=file -DDW_READELF=readelf -P
# StaticLink.cmake) or that launcher (cmake -DDW_LAUNCH=link -P StaticLink.cmake -- COMMAND...).

if(CMAKE_SCRIPT_MODE_FILE AND DW_LAUNCH)
    set(command)
    set(after_dashes FALSE)
    math(EXPR last "${CMAKE_ARGC} - 1")
    foreach(index RANGE ${last})
        set(argument "${CMAKE_ARGV${index}}")
        if(after_dashes)
            if(NOT argument MATCHES "\\.so(\\.[0-9]+)*$")
                list(APPEND command "${argument}")
            endif()
        elseif(argument STREQUAL "--")
            set(after_dashes TRUE)
        endif()
    endforeach()
    if(NOT command)
        message(FATAL_ERROR "static link launcher: no command after --")
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "static link failed: ${failed}")
    endif()
    return()
endif()

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND ${DW_READELF} --dynamic ${DW_PROGRAM} OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "static link check: ${DW_READELF} cannot read ${DW_PROGRAM}")
    endif()
    string(REGEX MATCHALL "Shared library: \\[(libstdc\\+\\+|libgcc_s|libicu|libical|libsqlite3)[^]]*\\]"
                 shared "${dynamic}")
    if(shared)
        string(REGEX REPLACE "Shared library: \\[([^]]*)\\]" "\\1" shared "${shared}")
        list(JOIN shared ", " shared)
        message(FATAL_ERROR "static link check: ${DW_PROGRAM} still loads ${shared}; an archive lacks "
                            "what the shared library gives (configure with -DDW_STATIC_CEDEV=OFF to "
                            "link it dynamically)")
    endif()
    if(DW_FULLY_STATIC)
        execute_process(COMMAND ${DW_READELF} --program-headers ${DW_PROGRAM} OUTPUT_VARIABLE headers)
        if(headers MATCHES "INTERP")
            message(FATAL_ERROR "static link check: ${DW_PROGRAM} still asks for the dynamic loader "
                                "(configure with -DDW_STATIC_LIBC=OFF to link the C library dynamically)")
        endif()
    endif()
    return()
endif()

include(CheckLinkerFlag)

# The sanitizer runtimes load the shared C++ runtime themselves (UBSan's type checks need it), so a
# static copy in the program would be a second one beside it. Sanitizer builds are not timed: they
# keep the shared libraries unless asked.
set(dw_static_default ON)
if(DW_SANITIZE OR "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
    set(dw_static_default OFF)
endif()
option(DW_STATIC_CEDEV "Link cedev statically against ICU, libical, SQLite and the C++ runtime"
       ${dw_static_default})
option(DW_STATIC_LIBC "With DW_STATIC_CEDEV, link cedev against the C library's archive too" ON)

# The archive lib<name>.a beside the shared library in `directories`, else anywhere the linker
# looks; its path in `var`, or <var>-NOTFOUND.
function(dw_find_archive var name)
    unset(${var})
    find_library(${var} NAMES lib${name}.a HINTS ${ARGN} NO_CACHE)
    set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# The archives in link order, each library once: libical's own list (with its ICU) from pkg-config,
# then ICU's and SQLite's. The C library's parts stay shared.
function(dw_static_archives out missing)
    set(names)
    foreach(name IN LISTS LIBICAL_STATIC_LIBRARIES ITEMS icui18n icuuc icudata sqlite3)
        if(NOT name MATCHES "^(c|m|dl|rt|pthread)$")
            list(APPEND names ${name})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    set(hints ${LIBICAL_STATIC_LIBRARY_DIRS})
    foreach(shared IN ITEMS ${ICU_UC_LIBRARY} ${ICU_I18N_LIBRARY} ${SQLite3_LIBRARY})
        get_filename_component(directory ${shared} DIRECTORY)
        list(APPEND hints ${directory})
    endforeach()
    set(found)
    set(absent)
    foreach(name IN LISTS names)
        dw_find_archive(archive ${name} ${hints})
        if(archive)
            list(APPEND found ${archive})
        else()
            list(APPEND absent lib${name}.a)
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
    set(${missing} ${absent} PARENT_SCOPE)
endfunction()

function(dw_link_static target)
    if(NOT DW_STATIC_CEDEV)
        message(STATUS "${target}: linked against the shared libraries (DW_STATIC_CEDEV is OFF; "
                       "sanitizer builds default to it)")
        return()
    endif()
    dw_static_archives(archives missing)
    check_linker_flag(CXX "-static-libstdc++;-static-libgcc" DW_HAVE_STATIC_LIBSTDCXX)
    if(NOT DW_HAVE_STATIC_LIBSTDCXX)
        list(APPEND missing "libstdc++.a (the compiler's static C++ runtime)")
    endif()
    if(missing)
        list(JOIN missing ", " missing)
        message(STATUS "${target}: linked against the shared libraries, since ${missing} is missing "
                       "(on Debian: the -dev packages scripts/deps installs)")
        return()
    endif()
    check_linker_flag(CXX "-no-pie" DW_HAVE_NO_PIE)
    list(JOIN archives "," group)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${group}>" ${CMAKE_DL_LIBS} Threads::Threads m)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:--as-needed
                        $<$<BOOL:${DW_HAVE_NO_PIE}>:-no-pie>)
    set(static_libc OFF)
    if(DW_STATIC_LIBC AND DW_HAVE_NO_PIE)
        check_linker_flag(CXX "-static" DW_HAVE_STATIC_LIBC)
        set(static_libc ${DW_HAVE_STATIC_LIBC})
    endif()
    if(static_libc)
        # The compiler leaves out the table of unwind entries in a static link; without it the first
        # exception thrown in a run would sort all of the program's unwind entries.
        target_link_options(${target} PRIVATE -static LINKER:--eh-frame-hdr)
        set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -DDW_LAUNCH=link -P
                                                                   ${CMAKE_CURRENT_FUNCTION_LIST_FILE} --)
        message(STATUS "${target}: linked fully static, the C library included")
    else()
        message(STATUS "${target}: linked statically against ICU, libical, SQLite and the C++ runtime")
    endif()
    if(NOT CMAKE_READELF)
        message(STATUS "${target}: linked statically; no readelf to check the result")
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -DDW_PROGRAM=$<TARGET_FILE:${target}> -DDW_READELF=${CMAKE_READELF}
                               -DDW_FULLY_STATIC=${static_libc} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                       VERBATIM)
endfunction()

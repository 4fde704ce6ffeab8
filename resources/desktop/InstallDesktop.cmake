# Runs at install time, after the files are in place: writes the desktop entry
# for the prefix actually installed to, links bin/glimmerly to the program,
# and updates the prefix's desktop and file-type databases. A staged install
# (DESTDIR, as a package build makes) leaves the databases to the package
# manager's triggers.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The entry starts the program by its absolute path; a path with a blank is
# quoted, and characters the entry's quoting rules would change are refused.
set(GM_EXEC "${CMAKE_INSTALL_PREFIX}/bin/glimmerly")
if(GM_EXEC MATCHES "[\"`$\\\\%\n]")
    message(FATAL_ERROR "The install prefix must not hold \" ` $ \\ % or a line break: ${CMAKE_INSTALL_PREFIX}")
endif()
set(GM_TRY_EXEC "${GM_EXEC}")
if(GM_EXEC MATCHES "[ \t'<>~|&;*?#()]")
    set(GM_EXEC "\"${GM_EXEC}\"")
endif()

set(entry "${root}/share/applications/glimmerly.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${GM_DESKTOP_TEMPLATE}" "${entry}" @ONLY)

set(link "${root}/bin/glimmerly")
message(STATUS "Installing: ${link}")
file(MAKE_DIRECTORY "${root}/bin")
file(REMOVE "${link}")
file(CREATE_LINK "../${GM_PROGRAM_FOLDER}/${GM_PROGRAM_NAME}" "${link}" SYMBOLIC)

list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}" "${link}")

if("$ENV{DESTDIR}" STREQUAL "")
    find_program(GM_UPDATE_DESKTOP update-desktop-database)
    find_program(GM_UPDATE_MIME update-mime-database)
    macro(gm_update tool folder)
        if(${tool})
            message(STATUS "Updating: ${folder}")
            execute_process(COMMAND "${${tool}}" "${folder}" RESULT_VARIABLE failed)
            if(failed)
                message(WARNING "${${tool}} ${folder} failed: the desktop may not know the program yet")
            endif()
        else()
            message(WARNING "Not updated, its tool is missing: ${folder}")
        endif()
    endmacro()
    gm_update(GM_UPDATE_DESKTOP "${root}/share/applications")
    gm_update(GM_UPDATE_MIME "${root}/share/mime")
endif()

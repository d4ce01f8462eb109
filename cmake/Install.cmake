# What `cmake --install` adds to the programs' own install rules (bin/daywarden, bin/cedev): a
# desktop entry, the icon and the AppStream metadata, so that Daywarden shows in the desktop's
# application menu and software centre; the manual pages; cedev's completions where bash and zsh
# look for them under the prefix; the licence; a systemd user unit for the reminders without the
# window (daywarden --reminders).
include(GNUInstallDirs)

# The programs are installed stripped, as `cmake --install --strip` would: their debugging
# information is most of their size. The build's own programs keep it.
option(DW_INSTALL_STRIP "Strip the installed programs" ON)
if(DW_INSTALL_STRIP)
    install(CODE "set(CMAKE_INSTALL_DO_STRIP 1)")
endif()

set(dw_install_files ${PROJECT_SOURCE_DIR}/cmake/install)

foreach(size 48 128)
    install(FILES ${dw_install_files}/daywarden-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME daywarden.png)
endforeach()

install(FILES ${dw_install_files}/daywarden.1 ${dw_install_files}/cedev.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dw_install_files}/org.daywarden.Daywarden.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dw_install_files}/cedev.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME cedev)
install(FILES ${dw_install_files}/_cedev DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The entry names the program by its full path, since the prefix's bin folder is often not on the
# desktop's PATH (~/.local/bin, /opt/...). The prefix is only known at install time (`--prefix`),
# so the entry is written then.
install(CODE "
    set(dw_bin \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(DW_DESKTOP_TRYEXEC \"\${dw_bin}/daywarden\")
    set(DW_DESKTOP_EXEC \"\${DW_DESKTOP_TRYEXEC}\")
    # Exec splits its arguments at spaces unless quoted; TryExec is a plain path.
    if(DW_DESKTOP_EXEC MATCHES \"[ \\t]\")
        set(DW_DESKTOP_EXEC \"\\\"\${DW_DESKTOP_EXEC}\\\"\")
    endif()
    set(dw_entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/daywarden.desktop\")
    message(STATUS \"Installing: \${dw_entry}\")
    configure_file(\"${dw_install_files}/daywarden.desktop.in\" \"\${dw_entry}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${dw_entry}\")
    # systemd finds user units under the data folders (~/.local/share, /usr/local/share, /usr/share).
    set(DW_SERVICE_EXEC \"\${DW_DESKTOP_EXEC}\")
    set(dw_unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/systemd/user/daywarden-reminders.service\")
    message(STATUS \"Installing: \${dw_unit}\")
    configure_file(\"${dw_install_files}/daywarden-reminders.service.in\" \"\${dw_unit}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${dw_unit}\")
")

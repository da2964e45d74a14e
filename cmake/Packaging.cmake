# Installing Tipolux: the programs; for the desktop, the entry that opens a
# ".DGR" file, the data file type, the icons and the AppStream metadata; and a
# Debian package of them made with CPack ("cpack -G DEB" in the build folder).
include(GNUInstallDirs)

set(TIPOLUX_DESKTOP ${PROJECT_SOURCE_DIR}/resources/desktop)

# Who makes the package, as "Name <address>": its Maintainer field and the
# change log's signature. By default the one Debian's own tools sign with,
# DEBFULLNAME and DEBEMAIL; without either the package cannot be made.
set(default_maintainer "")
if(NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    string(STRIP "${default_maintainer}" default_maintainer)
endif()
set(TIPOLUX_PACKAGE_MAINTAINER "${default_maintainer}" CACHE STRING
    "The Debian package's maintainer, \"Name <address>\" (default: DEBFULLNAME <DEBEMAIL>)")
# The project's web page, the package's Homepage field; none when empty.
set(TIPOLUX_PACKAGE_HOMEPAGE "" CACHE STRING "The Debian package's Homepage field")
if(TIPOLUX_PACKAGE_MAINTAINER STREQUAL "")
    message(STATUS "No package maintainer: \"cpack -G DEB\" needs -DTIPOLUX_PACKAGE_MAINTAINER=\"Name <address>\" (or DEBEMAIL)")
endif()

# The release's date, in seconds since 1970 (UTC): the date of the change log
# and of the AppStream releases, and the time every file of the package
# carries, so that packing one build twice gives the same bytes. A
# SOURCE_DATE_EPOCH set where the package is made (as Debian's builders set
# it) wins for the files' time.
set(TIPOLUX_RELEASE_EPOCH 1798027200) # Wed, 23 Dec 2026 12:00:00 UTC
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${TIPOLUX_RELEASE_EPOCH})
string(TIMESTAMP TIPOLUX_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TIPOLUX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
if(saved_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
endif()
set(TIPOLUX_DOCS ${CMAKE_INSTALL_DATADIR}/doc/tipolux)

# An AppStream file names its release, which is this project's version.
function(tipolux_install_metainfo id)
    configure_file(${TIPOLUX_DESKTOP}/${id}.metainfo.xml
                   ${PROJECT_BINARY_DIR}/metainfo/${id}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/metainfo/${id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()

install(TARGETS tipolux RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TIPOLUX_DESKTOP}/tipolux.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# shared-mime-info reads every file of mime/packages; update-mime-database
# (the Debian package's trigger) builds its tables from them.
install(FILES ${TIPOLUX_DESKTOP}/tipolux-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tipolux.xml)
install(FILES ${TIPOLUX_DESKTOP}/tipolux-quadro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/tipolux.svg ${TIPOLUX_DESKTOP}/tipolux-quadro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TIPOLUX_DESKTOP}/application-x-tipolux-dgr.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
# The same icons in fixed sizes, rendered by resources/desktop.
install(DIRECTORY ${PROJECT_BINARY_DIR}/resources/desktop/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
tipolux_install_metainfo(br.com.tipolux.tipolux)
install(TARGETS tipolux-dgr tipolux-quadro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
tipolux_install_metainfo(br.com.tipolux.quadro)
# The programs link only static libraries of their own, so an installed
# program needs no search path for libraries beside it.
set_target_properties(tipolux tipolux-dgr tipolux-quadro PROPERTIES INSTALL_RPATH "")
# An installed program (the package's too) drops the compilers' names and
# versions, which the linker gathers from every object, as Debian's own strip
# does; its debugging information stays, for the package's -dbgsym.
set(strip_notes [[
    foreach(program IN ITEMS tipolux tipolux-dgr tipolux-quadro)
        execute_process(
            COMMAND "@CMAKE_OBJCOPY@" --remove-section=.comment --remove-section=.note
                    "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/${program}"
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
]])
string(CONFIGURE "${strip_notes}" strip_notes @ONLY)
install(CODE "${strip_notes}")

# Text files that carry the version, installed compressed the way Debian
# checks for: best compression, no time stamp. `name` is the installed name;
# `id` tells apart two files installed under one name in two places.
function(tipolux_install_compressed source id name destination)
    set(text ${PROJECT_BINARY_DIR}/compressed/${id}/${name})
    configure_file(${source} ${text} @ONLY)
    add_custom_command(OUTPUT ${text}.gz
        COMMAND gzip -9nkf ${text}
        DEPENDS ${text}
        VERBATIM)
    add_custom_target(tipolux_compressed_${id}_${name} ALL DEPENDS ${text}.gz)
    install(FILES ${text}.gz DESTINATION ${destination})
endfunction()

# Each program's manual page lives beside its sources, in English (NAME.en.1,
# the one "man" shows by default) and in Brazilian Portuguese (NAME.1, shown
# where the language is pt_BR).
foreach(page IN ITEMS app/tipolux tools/dgr/tipolux-dgr tools/quadro/tipolux-quadro)
    get_filename_component(name ${page} NAME)
    tipolux_install_compressed(${PROJECT_SOURCE_DIR}/${page}.en.1 en ${name}.1
                               ${CMAKE_INSTALL_MANDIR}/man1)
    tipolux_install_compressed(${PROJECT_SOURCE_DIR}/${page}.1 pt_BR ${name}.1
                               ${CMAKE_INSTALL_MANDIR}/pt_BR/man1)
endforeach()
# What Debian asks of every package: its copyright and its change log.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${TIPOLUX_DOCS})
tipolux_install_compressed(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in debian changelog
                           ${TIPOLUX_DOCS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tipolux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tipolux")
set(CPACK_PACKAGE_CONTACT "${TIPOLUX_PACKAGE_MAINTAINER}")
if(NOT TIPOLUX_PACKAGE_HOMEPAGE STREQUAL "")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TIPOLUX_PACKAGE_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client jobs of a small print shop, one data file each")
# Each item is one line of the package's description (Debian wants them
# shorter than 80 characters); a semicolon would split an item. The
# description is in English, as Debian's are; the Portuguese is in the desktop
# entries' and the AppStream files' translations.
set(description
    "Tipolux records, for one client at a time, who the client is and which"
    "job was ordered (a wedding invitation, business cards, labels), in a .DGR"
    "data file of its own; it prints a client report and offers a calendar for"
    "the ceremony date. A .DGR file opens with a double click in the file"
    "manager. The program's texts are in Brazilian Portuguese."
    "It comes with tipolux-dgr, which shows, exports to CSV, finds and checks"
    "the data files of a folder, and with the job board, tipolux-quadro, which"
    "shows every job of a folder in one table, searched as one types.")
list(JOIN description "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian files window programs for the X desktop under x11.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The build keeps its debugging information; the package does not: a second
# package, tipolux-dbgsym (a .ddeb, as Debian names it), carries it under the
# programs' build ids, and the programs are stripped in the first. (CPack's
# own stripping, CPACK_STRIP_FILES, would leave nothing for the second.)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Every file of both packages carries the release's time, unless the one who
# packs sets SOURCE_DATE_EPOCH.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/CPackTimes.cmake.in
               ${PROJECT_BINARY_DIR}/CPackTimes.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackTimes.cmake)
# The libraries the programs link, with the versions they need, are read from
# the programs themselves (dpkg-shlibdeps), so a library they stop linking
# stops being a dependency. The xcb platform plugin comes with libqt6gui6;
# Qt loads no image or icon plugin for the shipped pictures, which are
# rendered at build time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Run-time data the programs read but do not link: the fonts whose metrics the
# window's layout and the printed report are measured in (Arial is shown in
# Liberation Sans, MS Sans Serif in Liberation Sans Narrow; fonts-liberation2
# has no Narrow face), also the job board's whole window, which names the
# house's sans face (Liberation Sans) rather than the desktop's "sans-serif";
# the face Qt draws its own texts in where no font is named (its "Sans
# Serif"): fontconfig gives DejaVu Sans, the face the tests here run with;
# the Portuguese texts of Qt's own dialogs and of the
# argument parser; and the hicolor icon theme, the folders and index in which
# the desktop finds the programs' and the data file's icons (a system
# installed without recommended packages may lack it). Every font package the
# windows need is listed here, in this one place.
set(TIPOLUX_FONT_PACKAGES fonts-liberation fonts-dejavu-core)
list(JOIN TIPOLUX_FONT_PACKAGES ", " TIPOLUX_FONT_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${TIPOLUX_FONT_DEPENDS}, qt6-translations-l10n, hicolor-icon-theme")
include(CPack)

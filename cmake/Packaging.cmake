# Installing Tipolux: both programs, the desktop entry and the icon, and a
# Debian package of them made with CPack ("cpack -G DEB" in the build folder).
include(GNUInstallDirs)

if(TARGET tipolux)
    install(TARGETS tipolux RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS tipolux-dgr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/tipolux.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(TIPOLUX_ICONE ${PROJECT_SOURCE_DIR}/resources/images/tipolux.svg)
if(EXISTS ${TIPOLUX_ICONE})
    install(FILES ${TIPOLUX_ICONE}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tipolux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tipolux")
set(CPACK_PACKAGE_CONTACT "Tipolux <tipolux@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Controle de clientes e serviços para pequenas gráficas")
set(CPACK_PACKAGE_DESCRIPTION
    "Um arquivo .DGR por trabalho de cliente (convite de casamento, cartão de visita, \
etiquetas), relatório impresso, calendário e barra de status. Traz também \
tipolux-dgr, que mostra, exporta para CSV, procura e confere os arquivos de uma pasta.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 6 run-time libraries of Debian 12; the xcb platform plugin comes with
# libqt6gui6 and the SVG image plugin with libqt6svg6. The Portuguese texts of
# Qt's own dialogs and of the argument parser are in qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), \
libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6svg6 (>= 6.4), \
qt6-translations-l10n")
# The printed report is set in Arial; Liberation Sans has its metrics.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)

# Installing like a Linux game: the binary in bin/, its baked assets in share/quorvane/assets, a desktop
# entry with its icon and AppStream metadata where menus and software centres look. The installed game
# finds its assets from where its binary is, so the tree may be moved (or packed into a .deb) whole.
include(GNUInstallDirs)

set(QV_APP_ID "io.github.quorvane.Quorvane")
set(QV_INSTALL_ASSET_DIR "${CMAKE_INSTALL_DATADIR}/quorvane/assets")
# From the binary's folder to the assets, as the game looks them up at run time.
file(RELATIVE_PATH QV_ASSETS_FROM_BIN "/${CMAKE_INSTALL_BINDIR}" "/${QV_INSTALL_ASSET_DIR}")

target_compile_definitions(quorvane PRIVATE QV_ASSETS_FROM_BIN="${QV_ASSETS_FROM_BIN}")
install(TARGETS quorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QV_ASSET_DIR}/ DESTINATION ${QV_INSTALL_ASSET_DIR}
  PATTERN ".*-stamp" EXCLUDE PATTERN "contact-sheet.png" EXCLUDE PATTERN "app-icon" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(_size 192 512)
  install(FILES ${QV_ASSET_DIR}/app-icon/icon-${_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME ${QV_APP_ID}.png)
endforeach()

# cpack -G DEB: one package with the game; library dependencies are worked out by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME "quorvane")
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait arcade game: shoot the bouncing balls before they land on you")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)

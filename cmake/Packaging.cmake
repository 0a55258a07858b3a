# Installation and the Debian package: both programs in bin, the desktop entry and the icon in the
# hicolor theme. cpack -G DEB in a build folder that built them makes glem_<version>_amd64.deb, whose
# dependencies dpkg-shlibdeps reads from the programs themselves.
include(GNUInstallDirs)

if(TARGET glem)
  install(TARGETS glem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/glem.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # The icon is drawn at 64 by 64 pixels.
  install(FILES ${PROJECT_SOURCE_DIR}/app/icons/glem.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()
if(TARGET glem-cli)
  install(TARGETS glem-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME glem)
set(CPACK_PACKAGE_VENDOR "glem")
set(CPACK_PACKAGE_CONTACT "glem developers <glem@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Peg-in-hole contact simulation recognised by a back-propagation network")
set(CPACK_PACKAGE_DESCRIPTION "A desktop demonstrator (glem) and its command-line companion (glem-cli): a \
simulated peg jogged over a chamfered hole, a wrist force sensor and a network that recognises the contact class.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY glem)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The forms name a font that DejaVu Sans Condensed stands in for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

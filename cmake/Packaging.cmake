# The Debian package, built by `cpack` in a build folder (scripts/package.sh).
# Its dependencies come from dpkg-shlibdeps, with the Qt platform plugins that
# no library links but the window needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorelle)
set(CPACK_PACKAGE_VENDOR "Trovendale")
set(CPACK_PACKAGE_CONTACT "Vantorelle maintainers <maintainers@trovendale.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launch groups of applications together")
set(CPACK_PACKAGE_DESCRIPTION
  "Vantorelle launches named groups of applications (app sets) together, each\n\
application with the files or web links it should open. Sets are made and\n\
launched from a window, the tray or the command line.")
# The configured files (D-Bus services) name the binary under the same prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VANTORELLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own translations, for the standard dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

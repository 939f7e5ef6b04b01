# `cpack -G DEB` in the build folder packs the installation for Debian under
# /usr. dpkg-shlibdeps finds the libraries the programs link; the Qt plugins
# loaded at run time and the command icons' theme are named here.
set(CPACK_PACKAGE_NAME vantamark9)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_CONTACT Quorvel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Designer for labels, business cards, name badges and CD/DVD labels")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print's part writer reads Qt's private structures as the Qt it was built
# with lays them out; Debian's Qt provides qt6-base-abi of exactly its version.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-base-abi (= ${Qt6_VERSION}), qt6-qpa-plugins, libqt6sql6-sqlite, libqt6svg6, breeze-icon-theme, xdg-utils")
# Arial's metrics and the Korean texts come from these fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-nanum")
include(CPack)

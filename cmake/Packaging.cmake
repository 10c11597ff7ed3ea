# The Debian package, made by CPack from the install rules (packaging/CMakeLists.txt):
#   cmake -S . -B build-package -DCMAKE_INSTALL_PREFIX=/usr && cmake --build build-package
#   cd build-package && cpack -G DEB
# Its library dependencies are computed from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringblade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ringblade")
set(RINGBLADE_PACKAGE_MAINTAINER "Ringblade developers <packages@ringblade.com>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${RINGBLADE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down 2D arena game with rings of throwing blades")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "top-down 2D arena game with rings of throwing blades
 Round fighters carry a ring of eight weapons and throw them at each other. Eat
 food to grow, level up, die and respawn against four to seven bots, in
 free-for-all, team and tag matches.
 .
 The package also holds ringblade-service, the game's web service
 (leaderboard, ad configuration, game list, file host) for a studio to run on
 its own, with a systemd unit.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ringblade.com/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time through fontconfig, so no library link names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
# The package holds what `cmake --install` lays out under the configured prefix; the service unit
# names its binary by that prefix, so the two must agree.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
    ${CMAKE_SOURCE_DIR}/packaging/debian/prerm
    ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

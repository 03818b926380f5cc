# The Debian package of the programs, made by CPack's DEB generator
# (scripts/package.sh builds it): what `cmake --install` lays out, under /usr,
# with the copyright of the shipped data and a Debian changelog.

set(TARVEK_PACKAGE_MAINTAINER "The TARVEK project <tarvek@project.invalid>" CACHE STRING
    "The Maintainer field of the Debian package: a name and a mail address")
set(TARVEK_DEB_RELEASE 1)
set(TARVEK_DEB_VERSION ${PROJECT_VERSION}-${TARVEK_DEB_RELEASE})
set(TARVEK_DEB_PREFIX /usr)

# The copyright of the programs and of the data they come with, for every install.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian changelog and lintian's overrides go into the package only; CPack
# runs the script below while it stages the package's files.
set(TARVEK_DEB_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
set(TARVEK_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${TARVEK_DEB_CHANGELOG} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/StageDebianFiles.cmake.in ${CMAKE_BINARY_DIR}/packaging/StageDebianFiles.cmake
               @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvek)
set(CPACK_PACKAGE_VENDOR "The TARVEK project")
set(CPACK_PACKAGE_CONTACT ${TARVEK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "beam-heading calculator for radio amateurs")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TARVEK_DEB_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_BINARY_DIR}/packaging/StageDebianFiles.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARVEK_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARVEK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (the ALSA library among them), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp prints the hard copy; hamradio-files brings the newest country file.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, hamradio-files")
# trvmap writes its labels in DejaVu Sans (through cairo and fontconfig).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "TARVEK shows the great-circle bearing (degrees east of north) and range
(statute miles) from your station to every amateur radio call-sign prefix,
so that a beam antenna can be turned: on the screen a page at a time, on the
printer, or for the prefixes that begin with what you type. A whole callsign
is looked up in the country file.
.
trvsetup stores the station's name, callsign and position (decimal degrees or
a Maidenhead grid locator); trvmain is the full-screen calculator for an
80x25 terminal, with a great-circle map of the world from the station;
trvmap draws that map on paper (PDF, PNG or SVG, or straight to the
printer); trvbeam gives the same answers on the command line, one line a
place, as text, CSV or JSON for scripts, loggers and screen readers, and
turns the rotator; qthpack packs a prefix list of your own. The package holds the
prefix list (every current DXCC entity and the call areas of the large
countries), the map's land and shorelines (GSHHG) and a copy of the country
file of Debian's hamradio-files.")

include(CPack)

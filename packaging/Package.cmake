# The installed layout and its Debian package: `cpack -G DEB` in the build folder makes
# morvaunt_<version>_<arch>.deb. The program finds its data in ../share/morvaunt from its own
# folder, which tells it that it is installed (src/core/Paths.cpp).
include(GNUInstallDirs)
set(MORVAUNT_ID io.github.morvaunt.Morvaunt)
set(MORVAUNT_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# The command is /usr/bin/morvaunt; the build's own folder keeps the name Morvaunt.
install(TARGETS Morvaunt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Morvaunt\"
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/morvaunt\")")
# The chart's library, a private one, where Paths looks for it: ../lib/morvaunt from bin.
install(TARGETS morvaunt_charts LIBRARY DESTINATION lib/morvaunt)
# py.txt, freq.txt, the key faces, the scheme folder, and the word table where there is one.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/morvaunt)

install(FILES ${MORVAUNT_PACKAGING}/${MORVAUNT_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVAUNT_PACKAGING}/${MORVAUNT_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MORVAUNT_PACKAGING}/morvaunt.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${MORVAUNT_ID}.svg)
foreach(size 16 24 32 48 64)
    install(FILES ${MORVAUNT_PACKAGING}/morvaunt-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${MORVAUNT_ID}.png)
endforeach()

# The man page and the changelog go compressed, as Debian keeps them.
set(MORVAUNT_GZ ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${MORVAUNT_GZ}/morvaunt.1.gz ${MORVAUNT_GZ}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVAUNT_GZ}
    COMMAND gzip -9nc ${MORVAUNT_PACKAGING}/morvaunt.1 > ${MORVAUNT_GZ}/morvaunt.1.gz
    COMMAND gzip -9nc ${MORVAUNT_PACKAGING}/changelog > ${MORVAUNT_GZ}/changelog.gz
    DEPENDS ${MORVAUNT_PACKAGING}/morvaunt.1 ${MORVAUNT_PACKAGING}/changelog
    VERBATIM)
add_custom_target(morvaunt_docs ALL DEPENDS ${MORVAUNT_GZ}/morvaunt.1.gz ${MORVAUNT_GZ}/changelog.gz)
install(FILES ${MORVAUNT_GZ}/morvaunt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MORVAUNT_PACKAGING}/copyright ${MORVAUNT_GZ}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvaunt)

# The shipped desktop entry and metainfo pass the checks of the desktop's own tools.
add_test(NAME packaging.desktop_entry
    COMMAND desktop-file-validate ${MORVAUNT_PACKAGING}/${MORVAUNT_ID}.desktop)
add_test(NAME packaging.metainfo
    COMMAND appstreamcli validate --no-net ${MORVAUNT_PACKAGING}/${MORVAUNT_ID}.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvaunt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill for learning the keys of a Shuangpin scheme")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME morvaunt)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Morvaunt developers <morvaunt@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/morvaunt/morvaunt")
# The summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Morvaunt shows a random pinyin syllable and asks for the two keys that a
Shuangpin (double pinyin) scheme gives it. A picture of the keyboard shows
what the scheme puts on every key and lights the key to press next; a wrong
key beeps and shows a hint. Nine schemes are shipped, and a scheme of one's
own is a plain text file. Every answer is recorded, and a progress window
shows how sure one is of every syllable.")
# The libraries it links come from shlibdeps. At run time it also needs Qt's SQLite driver for the
# record, libcanberra for the beep (loaded when first needed) and the fonts it asks for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libcanberra0, fonts-wqy-microhei, fonts-liberation2, fonts-wine")
include(CPack)

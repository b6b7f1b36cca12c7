# The Debian package: scripts/build-package.sh builds lumora_<version>_amd64.deb with it.
#
# CPack's DEB generator rather than a debian/ folder: the install rules above already say what goes
# where, project() is where the version is written (data/changelog's newest entry is checked
# against it below), and with SHLIBDEPS on CPack asks dpkg-shlibdeps for Depends just as
# debian/rules would, from the libraries the stripped programs actually link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brenvik)
set(CPACK_PACKAGE_CONTACT "Lumora maintainers <lumora@brenvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop wallpaper rotation, a new picture at every logon")
# The long description, plain: CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumora shows a new picture from a list on the desktop at every logon,
centred, tiled, stretched or fitted to the screen. lumoset chooses the
pictures and switches the rotation on and off; lumo4 takes the next step
and lumora-logon runs it when the desktop session starts; lumoreg reads
and writes the settings from the command line.

The wallpaper is shown through GNOME, Cinnamon, MATE, Budgie, Xfce,
KDE Plasma, LXQt, sway or the root window of plain X11.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GIO is loaded only when a desktop needs it (platform/desktop/GioLibrary.cpp), so dpkg-shlibdeps,
# which reads what the programs link, cannot see it: its package is named here and joined to the
# rest (a t64 system's libglib2.0-0t64 provides the name).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libglib2.0-0 (>= 2.56)")
# Folders 0755 and files 0644/0755 whatever the umask of the machine that builds it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The launcher is written at install time with CMAKE_INSTALL_PREFIX: staging through DESTDIR keeps
# that /usr, so the packaged launcher names /usr/bin/lumoset and not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)

# Debian wants a copyright file and a changelog in every package. The changelog is data/changelog,
# one entry per release in Debian's format; its newest entry must be this version, or the package
# would tell users of another release.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog LUMORA_CHANGELOG_TOP LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog)
string(REPLACE "." "\\." LUMORA_VERSION_PATTERN ${PROJECT_VERSION})
if(NOT LUMORA_CHANGELOG_TOP MATCHES "^lumora \\(${LUMORA_VERSION_PATTERN}\\) ")
  message(FATAL_ERROR "data/changelog starts with \"${LUMORA_CHANGELOG_TOP}\": its first entry "
                      "must be the release ${PROJECT_VERSION} of CMakeLists.txt")
endif()
set(LUMORA_DOC_DIR ${CMAKE_BINARY_DIR}/package-doc)
add_custom_command(OUTPUT ${LUMORA_DOC_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_DOC_DIR}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/changelog > ${LUMORA_DOC_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
    COMMENT "Compressing the package's changelog")
add_custom_target(lumora_package_doc ALL DEPENDS ${LUMORA_DOC_DIR}/changelog.gz)
install(FILES ${LUMORA_DOC_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumora)

include(CPack)

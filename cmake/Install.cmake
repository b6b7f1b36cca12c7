# cmake --install build --prefix ~/.local (or /usr/local): the programs in bin, their data files in
# share/lumora (lumoset finds them from bin through ../share/lumora), a desktop launcher and its
# icons. cmake --build build --target uninstall removes what the last install put there.
include(GNUInstallDirs)

install(TARGETS lumoset lumo4 lumora lumoreg lumora-logon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LUMORA_BIN_DIR}/not.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora)
install(FILES ${LUMORA_BIN_DIR}/pics/fon.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/pics)
install(FILES ${LUMOSET_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/translations)
install(FILES ${PROJECT_SOURCE_DIR}/data/lumora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME com.brenvik.lumora.svg)
install(DIRECTORY ${LUMORA_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The launcher names lumoset and lumora by their full paths, which are known only when the install
# runs (the prefix may be given then), so it is written then and added to the install manifest.
string(CONFIGURE [[
    # A program of ours by its full path, quoted for Exec by the Desktop Entry rules, then the key
    # file's own escape of "\".
    function(lumora_exec_path program out)
        set(path "${CMAKE_INSTALL_PREFIX}/@LUMORA_INSTALL_BINDIR@/${program}")
        foreach(special "\\" "\"" "`" "$")
            string(REPLACE "${special}" "\\${special}" path "${path}")
        endforeach()
        string(REPLACE "%" "%%" path "${path}")
        string(REPLACE "\\" "\\\\" path "${path}")
        set(${out} "\"${path}\"" PARENT_SCOPE)
    endfunction()
    lumora_exec_path(lumoset bin)
    lumora_exec_path(lumora cli)
    # Named after the component id, as the metainfo's launchable names it.
    set(launcher "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@LUMORA_INSTALL_DATADIR@/applications")
    string(APPEND launcher "/com.brenvik.lumora.desktop")
    message(STATUS "Installing: ${launcher}")
    # The launcher's actions (a dock's or menu's right click) change the picture between logons.
    file(WRITE "${launcher}" "[Desktop Entry]
Type=Application
Name=Lumora
Name[ru]=Lumora: смена обоев
GenericName=Wallpaper rotation
GenericName[ru]=Смена обоев рабочего стола
Comment=Chooses the pictures the desktop shows, a new one at every logon
Comment[ru]=Выбор картинок для рабочего стола: при каждом входе в систему новая
Exec=${bin}
Icon=com.brenvik.lumora
Terminal=false
StartupWMClass=lumoset
Categories=Settings;DesktopSettings;
Keywords=wallpaper;background;desktop;picture;
Keywords[ru]=обои;фон;рабочий стол;картинка;
Actions=next-picture;previous-picture;

[Desktop Action next-picture]
Name=Next picture
Name[ru]=Следующая картинка
Exec=${cli} next

[Desktop Action previous-picture]
Name=Previous picture
Name[ru]=Предыдущая картинка
Exec=${cli} previous
")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${launcher}")
]] launcherCode @ONLY)
install(CODE "${launcherCode}")

if(NOT TARGET uninstall)
  add_custom_target(uninstall
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
              -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
      COMMENT "Removing what the last install put in place")
endif()

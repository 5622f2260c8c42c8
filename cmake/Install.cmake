# Desktop integration: `make install` (cmake --install) puts Dexaro where a
# desktop finds it, and `make package` (CPack) builds a .deb of the same files.
include(GNUInstallDirs)

set(DEXARO_APP_ID org.dexaro.Dexaro)
set(DEXARO_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/host/desktop)
set(DEXARO_DESKTOP_BUILD ${PROJECT_BINARY_DIR}/desktop)
# libapp is Dexaro's own library, not one for other programs: it lives in a
# folder of its own and the window program finds it through its RUNPATH.
set(DEXARO_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/dexaro)
set(DEXARO_ICON_SIZES 16 22 24 32 48 64 128 256 512)

set_target_properties(dexaro PROPERTIES INSTALL_RPATH "$ORIGIN/../${DEXARO_PRIVATE_LIBDIR}")
install(TARGETS dexaro dexaro-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS app LIBRARY DESTINATION ${DEXARO_PRIVATE_LIBDIR} NAMELINK_SKIP)

# The man page and the completion scripts are written by dexaro-cli itself
# from its command table, so every command it has is in them.
set(generated_files "")
function(dexaro_cli_document name)
  string(REPLACE ";" "|" arguments "${ARGN}")
  add_custom_command(
    OUTPUT ${DEXARO_DESKTOP_BUILD}/${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:dexaro-cli> "-DARGS=${arguments}"
            -DOUTPUT=${DEXARO_DESKTOP_BUILD}/${name} -P ${PROJECT_SOURCE_DIR}/cmake/RunToFile.cmake
    DEPENDS dexaro-cli ${PROJECT_SOURCE_DIR}/cmake/RunToFile.cmake
    COMMENT "Writing ${name}"
    VERBATIM)
  set(generated_files ${generated_files} ${DEXARO_DESKTOP_BUILD}/${name} PARENT_SCOPE)
endfunction()
dexaro_cli_document(dexaro-cli.1 --man)
dexaro_cli_document(dexaro-cli.bash --completion bash)
dexaro_cli_document(_dexaro-cli --completion zsh)
dexaro_cli_document(dexaro-cli.fish --completion fish)

# PNG sizes of the icon for the hicolor theme, rendered from the SVG by Qt.
add_executable(dexaro-render-icon ${DEXARO_DESKTOP_SOURCE}/render_icon.cpp)
target_link_libraries(dexaro-render-icon PRIVATE dexaro_strict Qt6::Gui Qt6::Svg)
set(icon_files "")
foreach(size ${DEXARO_ICON_SIZES})
  list(APPEND icon_files ${DEXARO_DESKTOP_BUILD}/icons/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND dexaro-render-icon ${DEXARO_DESKTOP_SOURCE}/${DEXARO_APP_ID}.svg ${DEXARO_DESKTOP_BUILD}/icons
          ${DEXARO_ICON_SIZES}
  DEPENDS dexaro-render-icon ${DEXARO_DESKTOP_SOURCE}/${DEXARO_APP_ID}.svg
  COMMENT "Rendering the app icon"
  VERBATIM)
configure_file(${DEXARO_DESKTOP_SOURCE}/${DEXARO_APP_ID}.metainfo.xml
               ${DEXARO_DESKTOP_BUILD}/${DEXARO_APP_ID}.metainfo.xml @ONLY)
add_custom_target(desktop_files ALL DEPENDS ${generated_files} ${icon_files})

install(FILES ${DEXARO_DESKTOP_SOURCE}/${DEXARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DEXARO_DESKTOP_BUILD}/${DEXARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DEXARO_DESKTOP_SOURCE}/${DEXARO_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${DEXARO_ICON_SIZES})
  install(FILES ${DEXARO_DESKTOP_BUILD}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${DEXARO_APP_ID}.png)
endforeach()
install(FILES ${DEXARO_DESKTOP_BUILD}/dexaro-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DEXARO_DESKTOP_BUILD}/dexaro-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME dexaro-cli)
install(FILES ${DEXARO_DESKTOP_BUILD}/_dexaro-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
install(FILES ${DEXARO_DESKTOP_BUILD}/dexaro-cli.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Straight into a live system (not a staging DESTDIR, not a package build):
# refresh the icon cache and the desktop's list of applications, where the
# tools for it are installed.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(icon_cache gtk-update-icon-cache)
    find_program(desktop_database update-desktop-database)
    if(icon_cache)
      execute_process(COMMAND ${icon_cache} -q -t -f "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor" ERROR_QUIET)
    endif()
    if(desktop_database)
      execute_process(COMMAND ${desktop_database} -q "${CMAKE_INSTALL_PREFIX}/share/applications" ERROR_QUIET)
    endif()
  endif()
]])

# make package: a .deb whose library dependencies dpkg-shlibdeps computes
# from the binaries; what is loaded at run time without being linked
# (Qt's platform and image plug-ins, the icon font) is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dexaro)
set(CPACK_PACKAGE_VENDOR Dexaro)
set(CPACK_PACKAGE_CONTACT "Dexaro developers <dexaro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Offline toolbox for software developers")
set(CPACK_PACKAGE_DESCRIPTION
    "One window of small developer tools (JSON, regex, JWT, Base64, hashes, UUIDs, timestamps, cron, SQL, Markdown, images, QR codes) that follow the input as you type, and dexaro-cli for the same tools in a shell. Nothing you type leaves the machine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-material-design-icons-iconfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-color-emoji, fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)

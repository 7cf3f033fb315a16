# Install rules and the Debian package: where every file of the game and the stage tool goes, and CPack's DEB set-up.
# Included from the top-level CMakeLists.txt after every target is known (GNUInstallDirs is already in).

# Names the desktop, the software centre and the icon theme know the game by. The application id is reverse-DNS
# for the project's public home; keep the three in step if that home moves.
set(MORVO_APP_ID "io.github.torvek.morvo")
set(MORVO_HOMEPAGE "https://github.com/torvek/morvo" CACHE STRING "The project's public home page")
# Screenshots by the release's tag, so the pictures a software centre shows match the version it offers.
set(MORVO_SCREENSHOT_BASE "https://raw.githubusercontent.com/torvek/morvo/v${PROJECT_VERSION}/docs"
    CACHE STRING "Where the README's screenshots are published, by release")
set(MORVO_PACKAGE_CONTACT "Morvo's work team <torvek@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package")
# The release date goes with the project version: change them together.
set(MORVO_RELEASE_DATE "2026-12-13")
set(MORVO_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")

set(MORVO_PACKAGE_FILES ${PROJECT_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${MORVO_PACKAGE_FILES})

# Manual pages and the changelog go compressed, as Debian has them: gzip -9n gives the same bytes on every build.
function(morvo_gzip target source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# ---- the stage tool ----
install(TARGETS morvo-stages RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Its manual page (already gzipped) and bash completion are generated from the tool's command table by the
# morvo_stages_docs target of its own build.
install(FILES ${MORVO_STAGES_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MORVO_STAGES_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME morvo-stages)

# ---- the game ----
if(TARGET morvo)
  install(TARGETS morvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian keeps games in games/ beside bin/; a relative link there finds the one binary from either.
  file(CREATE_LINK ../${CMAKE_INSTALL_BINDIR}/morvo ${MORVO_PACKAGE_FILES}/morvo SYMBOLIC)
  install(FILES ${MORVO_PACKAGE_FILES}/morvo DESTINATION games)

  # The shipped stages with their credit, read-only for players.
  install(FILES stages/morvo.dat stages/microban.dat stages/microban2.dat stages/README.md
          DESTINATION ${MORVO_STAGE_DIR})

  configure_file(res/morvo.desktop.in ${MORVO_PACKAGE_FILES}/${MORVO_APP_ID}.desktop @ONLY)
  install(FILES ${MORVO_PACKAGE_FILES}/${MORVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(res/morvo.metainfo.xml.in ${MORVO_PACKAGE_FILES}/${MORVO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${MORVO_PACKAGE_FILES}/${MORVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES res/icons/morvo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MORVO_APP_ID}.png)
  endforeach()

  configure_file(res/morvo.6.in ${MORVO_PACKAGE_FILES}/morvo.6 @ONLY)
  morvo_gzip(morvo_man_gz ${MORVO_PACKAGE_FILES}/morvo.6 ${MORVO_PACKAGE_FILES}/morvo.6.gz)
  install(FILES ${MORVO_PACKAGE_FILES}/morvo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# ---- the package's own documents ----
configure_file(res/copyright.in ${MORVO_PACKAGE_FILES}/copyright @ONLY)
configure_file(res/changelog.in ${MORVO_PACKAGE_FILES}/changelog @ONLY)
morvo_gzip(morvo_changelog_gz ${MORVO_PACKAGE_FILES}/changelog ${MORVO_PACKAGE_FILES}/changelog.gz)
install(FILES ${MORVO_PACKAGE_FILES}/copyright ${MORVO_PACKAGE_FILES}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MORVO_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "box-pushing puzzle game in a small role-playing scene")
# The first line of the long description is the summary; CPack indents the rest and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A heroine walks a board seen from above and pushes treasure chests onto the
glowing goal squares; a stage is cleared when no chest stands off a goal.
The game's menus and messages are in Japanese.

It comes with 38 stages of its own and the Microban and Microban II
collections by David W. Skinner, and with morvo-stages, a command-line tool
for stage authors that checks, solves, imports and exports stage files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVO_HOMEPAGE})
# Libraries from the binaries, by dpkg-shlibdeps ...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ... and what the game loads or looks for at run time: the Japanese face its menus and texts ask for (IPA P
# Gothic, which no other Debian package provides under that name), the condensed face of the title, Qt's Japanese
# standard button texts, and SDL2, which the sound player loads by name once the window is up. SDL plays to a
# PulseAudio server (PipeWire's serves as well); without one the game plays silently, so the server is recommended.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-gothic, fonts-dejavu-core, fonts-dejavu-extra, qt6-translations-l10n, libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Purging takes the records that root's play left beside the shipped stages (see res/postrm.in).
configure_file(res/postrm.in ${MORVO_PACKAGE_FILES}/postrm @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${MORVO_PACKAGE_FILES}/postrm)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)

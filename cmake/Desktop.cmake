# The desktop side of the program: its icon at every theme size, and what `cmake --install`
# puts where. The executable and the files it finds beside itself (jingle/, lib/) go together
# into lib/corvala/, and bin/corvala links to it: the program looks for them next to its own
# real path.

find_package(Qt6 REQUIRED COMPONENTS Svg)
add_executable(corvala-make-icons tools/icons/make_icons.cpp)
target_link_libraries(corvala-make-icons PRIVATE Qt6::Gui Qt6::Svg)
set(icon_source ${CMAKE_SOURCE_DIR}/data/icons/corvala.svg)
set(icon_stamp ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor/256x256/apps/corvala.png)
add_custom_command(OUTPUT ${icon_stamp}
                   COMMAND corvala-make-icons ${icon_source} ${CMAKE_CURRENT_BINARY_DIR}/icons
                   COMMAND ${CMAKE_COMMAND} -E copy ${icon_stamp} ${CMAKE_CURRENT_BINARY_DIR}/corvala.png
                   DEPENDS corvala-make-icons ${icon_source}
                   COMMENT "Drawing the icons")
add_custom_target(corvala_icon_files ALL DEPENDS ${icon_stamp})
add_dependencies(corvala corvala_icon_files)

include(GNUInstallDirs)
set(program_folder ${CMAKE_INSTALL_LIBDIR}/corvala)
install(TARGETS corvala RUNTIME DESTINATION ${program_folder})
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/jingle DESTINATION ${program_folder})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/corvala.png DESTINATION ${program_folder})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${program_folder}/corvala
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/corvala\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/data/corvala.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon_source} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

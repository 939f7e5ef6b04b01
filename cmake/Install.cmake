# An installation under its prefix: the program folder as the build lays it
# out, the designer's command on the search path, and what the desktop reads of
# it in share/.
include(GNUInstallDirs)
# Debian keeps a program that lives in a folder of its own, beside its helper
# programs and data, under lib/ and links its command into bin/.
set(VM_INSTALL_PROGRAM_FOLDER lib/vantamark9)

install(TARGETS VantaMark9 VantaMark9_Launcher RUNTIME DESTINATION ${VM_INSTALL_PROGRAM_FOLDER})
install(FILES ${VM_CATALOGUE_FILE} DESTINATION ${VM_INSTALL_PROGRAM_FOLDER}/Quorvel/VantaMark9)
install(FILES ${VM_PROGRAM_FOLDER}/SO.ini ${VM_HELP_MANUAL_FILE} DESTINATION ${VM_INSTALL_PROGRAM_FOLDER})

# A relative link holds under any prefix and inside a package; the designer
# started through it still finds its program folder, as Qt resolves the link.
set(command_link ${CMAKE_CURRENT_BINARY_DIR}/command/${VM_COMMAND_NAME})
file(RELATIVE_PATH command_target /${CMAKE_INSTALL_BINDIR} /${VM_INSTALL_PROGRAM_FOLDER}/VantaMark9)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/command)
file(CREATE_LINK ${command_target} ${command_link} SYMBOLIC)
install(FILES ${command_link} DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${VM_DESKTOP_SHARE_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${VM_DESIGNER_ICON_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

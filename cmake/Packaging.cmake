# `make package`: a Debian package of the whole installation tree under /opt/morvane, with the desktop entries,
# the service unit templates and the group morvane made by the package's scripts. The dependencies are the
# runtime list of scripts/install-deps.sh, so the package asks for what the build was tested with.

set(DRAV_PACKAGE_ROOT "/opt/morvane")

install(FILES
    "${CMAKE_SOURCE_DIR}/packaging/DravMenuServer.desktop"
    "${CMAKE_SOURCE_DIR}/packaging/dravmenu.desktop"
    "${CMAKE_SOURCE_DIR}/packaging/Dravenle.desktop"
  DESTINATION /usr/share/applications)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION /usr/share/doc/morvane-dravenle)
install(FILES
    "${CMAKE_SOURCE_DIR}/packaging/systemd/MorvaneService.service"
    "${CMAKE_SOURCE_DIR}/packaging/systemd/MorvChatService.service"
  DESTINATION share/systemd)

file(READ "${CMAKE_SOURCE_DIR}/scripts/install-deps.sh" drav_deps_script)
string(REGEX MATCH "runtime_packages=\\(([^)]*)\\)" drav_runtime_block "${drav_deps_script}")
string(REGEX REPLACE "#[^\n]*" "" drav_runtime_block "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[a-z0-9][a-z0-9.+-]+" drav_runtime_packages "${drav_runtime_block}")
list(JOIN drav_runtime_packages ", " drav_depends)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "morvane-dravenle")
set(CPACK_PACKAGE_VENDOR "Morvane Corporation")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "The branch back-office suite: the launcher, the main program Dravenle,\n dravctl, the transfer agents and their services.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${DRAV_PACKAGE_ROOT}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvane Technicians <technicians@morvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${drav_depends}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CMAKE_SOURCE_DIR}/packaging/debian/postinst"
  "${CMAKE_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The installed programs carry no debugging information; the build tree keeps it.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)

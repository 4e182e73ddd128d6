# The Linux program as a desktop installs it: `cmake --install` puts the executable in bin/, its
# desktop entry in share/applications/ and its icon in the hicolor theme (the drawing and its PNG
# sizes, made by tools/make-icons.sh); CPack makes a .deb of exactly that (`cpack --preset
# release`). The sample server and the tests are not installed. Included by the top
# CMakeLists.txt for the Linux build only.
include(GNUInstallDirs)

install(TARGETS chengxi-grades RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/chengxi-grades.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(cx_icons ${PROJECT_SOURCE_DIR}/app/icon)
install(FILES ${cx_icons}/chengxi-grades.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${cx_icons}/chengxi-grades-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME chengxi-grades.png)
endforeach()

# --- The Debian package -----------------------------------------------------------------------
# Its dependencies are the shared libraries the executable links, as dpkg-shlibdeps names their
# packages. The Qt platform plugin for X11 comes with libqt6gui6. What no library link shows is
# only recommended: a font with the Chinese characters, and Qt's Chinese translations for the
# toolkit's own dialogs.
set(CX_PACKAGE_MAINTAINER "澄溪学院成绩计算器 maintainers <maintainers@chengxi-grades.invalid>"
    CACHE STRING "The Maintainer field of the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chengxi-grades)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "澄溪学院成绩计算器")
set(CPACK_PACKAGE_CONTACT ${CX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grade calculator for the students of Chengxi College")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "澄溪学院成绩计算器 logs in to the college's academic-affairs system with the student's\n"
    "number and password, downloads the grade list and shows the credit-weighted average score\n"
    "and grade-point average of the required courses, of all courses and of the courses the\n"
    "student ticks. It saves the results with the grade page as an HTML file. Nothing personal\n"
    "is uploaded or stored.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
include(CPack)

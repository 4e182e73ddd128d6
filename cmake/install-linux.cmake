# The Linux program as a desktop installs it: `cmake --install` puts the executable in bin/, its
# desktop entry in share/applications/, its icon in the hicolor theme (the drawing and its PNG
# sizes, made by tools/make-icons.sh), its manual page, its AppStream metainfo and its copyright
# and changelog (packaging/); CPack makes a .deb of exactly that (`cpack --preset release`). The
# sample server and the tests are not installed. Included by the top CMakeLists.txt for the Linux
# build only.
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

# --- The documents: copyright, changelog, manual page, metainfo --------------------------------
# The newest entry of the changelog (packaging/changelog, Debian's format) names the release: its
# version must be the project's, and its date dates the manual page and the metainfo, so that the
# three never disagree.
set(cx_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(cx_documents ${PROJECT_BINARY_DIR}/packaging)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${cx_packaging}/changelog ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${cx_packaging}/changelog cx_heading LIMIT_COUNT 1 ENCODING UTF-8)
file(STRINGS ${cx_packaging}/changelog cx_trailers REGEX "^ -- " ENCODING UTF-8)
if(NOT cx_heading MATCHES "^chengxi-grades \\(([^)]+)\\)" OR
   NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
list(GET cx_trailers 0 cx_trailer)
if(NOT cx_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry has no date: ${cx_trailer}")
endif()
set(cx_year ${CMAKE_MATCH_3})
set(cx_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND cx_months ${CMAKE_MATCH_2} cx_month)
math(EXPR cx_month "${cx_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" cx_day ${CMAKE_MATCH_1})
string(REGEX REPLACE "^([0-9])$" "0\\1" cx_month ${cx_month})
set(CX_RELEASE_DATE "${cx_year}-${cx_month}-${cx_day}")

# copyright: DEP-5, the licence's terms taken from LICENSE (one space before each line, " ." for
# an empty one).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE cx_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n\n(.*)" cx_license "${cx_license}")
set(CX_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" cx_terms)
string(REPLACE "\n\n" "\n.\n" cx_terms "${cx_terms}")
string(REPLACE "\n" "\n " CX_LICENSE_TEXT " ${cx_terms}")
configure_file(${cx_packaging}/copyright.in ${cx_documents}/copyright @ONLY)

# The manual page names the server this build talks to (a "-" is a hyphen to roff, not a minus).
string(REPLACE "-" "\\-" CX_MANUAL_SERVER_BASE "${SERVER_BASE}")
configure_file(${cx_packaging}/chengxi-grades.1.in ${cx_documents}/chengxi-grades.1 @ONLY)
set(cx_metainfo invalid.chengxi_grades.chengxi_grades.metainfo.xml)
configure_file(${cx_packaging}/${cx_metainfo}.in ${cx_documents}/${cx_metainfo} @ONLY)

# The changelog and the manual page go compressed, as Debian wants them; -n keeps the time and the
# name out of the gzip header, so the same text gives the same bytes.
find_program(CX_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${cx_documents}/changelog.gz ${cx_documents}/chengxi-grades.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${cx_packaging}/changelog ${cx_documents}/changelog
  COMMAND ${CX_GZIP} -9nf ${cx_documents}/changelog
  COMMAND ${CX_GZIP} -9nkf ${cx_documents}/chengxi-grades.1
  DEPENDS ${cx_packaging}/changelog ${cx_documents}/chengxi-grades.1
  COMMENT "Compressing the changelog and the manual page" VERBATIM)
add_custom_target(cx_package_documents ALL
                  DEPENDS ${cx_documents}/changelog.gz ${cx_documents}/chengxi-grades.1.gz)

install(FILES ${cx_documents}/copyright ${cx_documents}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/chengxi-grades)
install(FILES ${cx_documents}/chengxi-grades.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${cx_documents}/${cx_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- The Debian package -----------------------------------------------------------------------
# Its dependencies are the shared libraries the executable links, as dpkg-shlibdeps names their
# packages, and libcurl, which the program loads when the first exchange starts (web/curl/
# library.h) and dpkg-shlibdeps therefore does not see: libcurl.so.4 of Debian's libcurl4, from
# the version that knows every option the client sets (CURLOPT_PROTOCOLS_STR came with 7.85).
# The Qt platform plugin for X11 comes with libqt6gui6. What no library link shows is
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
# The extended description's lines stay within 80 columns (a Chinese character takes two).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "澄溪学院成绩计算器 logs in to the college's academic-affairs system\n"
    "with the student's number and password, downloads the grade list and\n"
    "shows the credit-weighted average score and grade-point average of the\n"
    "required courses, of all courses and of the courses the student ticks.\n"
    "It saves the results with the grade page as an HTML file. Nothing\n"
    "personal is uploaded or stored.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
include(CPack)

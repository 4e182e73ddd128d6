# The Windows deliverable: a zip of the program, its licence and the notices of the runtime
# libraries it carries (packaging/windows/THIRD-PARTY-NOTICES.txt), built with the program
# (build/windows/chengxi-grades-<version>-windows-x64.zip). The .exe inside is the built one, byte
# for byte, and still needs nothing beside it. Included by the top CMakeLists.txt for the Windows
# build only.
set(cx_zip ${PROJECT_BINARY_DIR}/chengxi-grades-${PROJECT_VERSION}-windows-x64.zip)
set(cx_zip_texts ${PROJECT_BINARY_DIR}/zip-texts)
set(cx_zip_stage ${PROJECT_BINARY_DIR}/zip-stage)

# The texts with Windows line ends, as Windows' own tools expect them.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${cx_zip_texts}/LICENSE @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt
               ${cx_zip_texts}/THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)

# A fresh folder each time, so that nothing of an earlier build rides along.
add_custom_command(
  OUTPUT ${cx_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${cx_zip_stage} ${cx_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${cx_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:chengxi-grades> ${cx_zip_texts}/LICENSE
          ${cx_zip_texts}/THIRD-PARTY-NOTICES.txt ${cx_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${cx_zip_stage} ${CMAKE_COMMAND} -E tar cf ${cx_zip}
          --format=zip chengxi-grades.exe LICENSE THIRD-PARTY-NOTICES.txt
  DEPENDS chengxi-grades ${cx_zip_texts}/LICENSE ${cx_zip_texts}/THIRD-PARTY-NOTICES.txt
  COMMENT "Packing ${cx_zip}" VERBATIM)
add_custom_target(chengxi-grades-zip ALL DEPENDS ${cx_zip})

# The zip as a student unpacks it (ctest --preset windows runs it with the suites).
add_test(NAME windows_zip
         COMMAND ${CMAKE_COMMAND} -DZIP=${cx_zip} -DEXE=$<TARGET_FILE:chengxi-grades>
                 -DSOURCE=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check-windows-zip.cmake)
set_tests_properties(windows_zip PROPERTIES LABELS unit)

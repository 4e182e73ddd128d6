# cmake -DZIP=<zip> -DEXE=<built .exe> -DSOURCE=<source folder> -P check-windows-zip.cmake
# Unpacks the Windows zip and fails unless it holds exactly the program, LICENSE and the
# third-party notices, the program being the build's own and the texts the sources' (line ends
# aside).
set(out ${CMAKE_CURRENT_BINARY_DIR}/windows-zip-check)
file(REMOVE_RECURSE ${out})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${out})

file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${out} ${out}/*)
list(SORT found)
set(expected LICENSE THIRD-PARTY-NOTICES.txt chengxi-grades.exe)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "${ZIP} holds [${found}], not [${expected}]")
endif()

file(SHA256 ${out}/chengxi-grades.exe packed)
file(SHA256 ${EXE} built)
if(NOT packed STREQUAL built)
  message(FATAL_ERROR "the program in ${ZIP} is not the one built (${EXE})")
endif()

foreach(text LICENSE packaging/windows/THIRD-PARTY-NOTICES.txt)
  get_filename_component(name ${text} NAME)
  file(READ ${out}/${name} packed)
  file(READ ${SOURCE}/${text} source)
  string(REPLACE "\r\n" "\n" packed "${packed}")
  if(NOT packed STREQUAL source)
    message(FATAL_ERROR "${name} in ${ZIP} is not ${SOURCE}/${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${out})

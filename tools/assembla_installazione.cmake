# Builds the installation folder. With SRC: copies the shipped files and, from
# the template REG, writes the built-in host's machine keys with the folder's
# own path (in the registry editor's export form, so backslashes and quotes are
# escaped). With EXE: places the program under the launcher's name and under
# every per-release name in Exe/ (hard links, so the folder costs one binary).
file(MAKE_DIRECTORY ${DST} ${DST}/Exe ${DST}/Tmp)
if(DEFINED SRC)
  file(COPY ${SRC}/ DESTINATION ${DST} PATTERN ".gitkeep" EXCLUDE)
  file(MAKE_DIRECTORY "${DST}/CAD integrato")
  string(REPLACE "\\" "\\\\" CARTELLA_HOST "${DST}/CAD integrato/")
  string(REPLACE "\"" "\\\"" CARTELLA_HOST "${CARTELLA_HOST}")
  configure_file(${REG} "${DST}/CAD integrato/installazione.reg" @ONLY)
endif()
if(DEFINED EXE)
  file(REMOVE "${DST}/AnuloCAD 2014")
  file(CREATE_LINK ${EXE} "${DST}/AnuloCAD 2014" COPY_ON_ERROR)
  string(REPLACE "|" ";" RELEASES "${RELEASES}")
  foreach(r ${RELEASES})
    file(REMOVE "${DST}/Exe/${r}")
    file(CREATE_LINK ${EXE} "${DST}/Exe/${r}" COPY_ON_ERROR)
  endforeach()
endif()

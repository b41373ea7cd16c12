# Builds the installation folder: copies the shipped files and places the
# program under the launcher's name and under every per-release name in Exe/
# (hard links, so the folder costs one binary).
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST} PATTERN ".gitkeep" EXCLUDE)
file(MAKE_DIRECTORY ${DST}/Exe ${DST}/Tmp)
file(REMOVE "${DST}/AnuloCAD 2014")
file(CREATE_LINK ${EXE} "${DST}/AnuloCAD 2014" COPY_ON_ERROR)
string(REPLACE "|" ";" RELEASES "${RELEASES}")
foreach(r ${RELEASES})
  file(REMOVE "${DST}/Exe/${r}")
  file(CREATE_LINK ${EXE} "${DST}/Exe/${r}" COPY_ON_ERROR)
endforeach()

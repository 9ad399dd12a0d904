# Writes OUT, a source file defining qv::BuildId(): a digest of every source that shapes how the game plays
# (engine, game, app, the art and sound bakers, the build files) and of the compiler and build type. Any
# change to them gives another id, so a recording is refused by a build that may play it differently.
# Run at every build; OUT is rewritten only when the id changes, so an unchanged tree rebuilds nothing.
file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/engine/*.cpp" "${SOURCE_DIR}/engine/*.h"
  "${SOURCE_DIR}/game/*.cpp" "${SOURCE_DIR}/game/*.h"
  "${SOURCE_DIR}/apps/*.cpp" "${SOURCE_DIR}/apps/*.h"
  "${SOURCE_DIR}/tools/bake/*.cpp" "${SOURCE_DIR}/tools/bake/*.h"
  "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/*/CMakeLists.txt")
list(SORT _files)
set(_all "${TOOLCHAIN}\n")
foreach(f IN LISTS _files)
  file(SHA256 "${SOURCE_DIR}/${f}" _h)
  string(APPEND _all "${f} ${_h}\n")
endforeach()
string(SHA256 _digest "${_all}")
string(SUBSTRING "${_digest}" 0 16 _id)
set(_text "// Generated at build time from the game's sources; do not edit.\nnamespace qv {\nconst char* BuildId() { return \"${_id}\"; }\n}  // namespace qv\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
else()
  set(_old "")
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${OUT}" "${_text}")
endif()

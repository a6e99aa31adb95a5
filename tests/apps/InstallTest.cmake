# Installs the game into a fresh prefix, moves the installed tree elsewhere, and flies a mission
# from the moved executable: its data is found through its own prefix, and the executable holds
# no path into the source tree it was built from, so the source tree's data cannot be what it
# reads. Run as `cmake -DBUILD_DIR=... -DSOURCE_DATA=... -DWORK=... -P InstallTest.cmake`.
cmake_minimum_required(VERSION 3.25)

function(fail what)
  message(FATAL_ERROR "install test: ${what}")
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed: ${err}")
endif()
# The whole tree moves: nothing in it may depend on the prefix it was installed into.
file(RENAME "${WORK}/prefix" "${WORK}/moved")
set(root "${WORK}/moved")

foreach(file bin/fernflight share/fernflight/levels.json share/fernflight/aircraft.json
             share/fernflight/settings.json share/applications/fernflight.desktop
             share/icons/hicolor/scalable/apps/fernflight.svg)
  if(NOT EXISTS "${root}/${file}")
    fail("${file} is not installed")
  endif()
endforeach()
file(STRINGS "${root}/share/applications/fernflight.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=fernflight play")
  fail("the desktop entry runs '${exec}', not 'Exec=fernflight play'")
endif()

# The strongest sign the source tree is out of reach: its data folder's path is not in the
# executable at all.
set(programs fernflight)
if(WINDOW)
  list(APPEND programs fernflight-window)
endif()
foreach(program IN LISTS programs)
  if(NOT EXISTS "${root}/bin/${program}")
    fail("bin/${program} is not installed")
  endif()
  file(STRINGS "${root}/bin/${program}" source_path LIMIT_COUNT 1 REGEX "${SOURCE_DATA}")
  if(source_path)
    fail("the installed ${program} holds the source tree's data path ${SOURCE_DATA}")
  endif()
endforeach()

# With the window, `play` is handed to the window program installed beside the game: only it
# lists the keys.
if(WINDOW)
  execute_process(COMMAND "${root}/bin/fernflight" help play RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "Playing (keys" listed)
  if(NOT status EQUAL 0 OR listed EQUAL -1)
    fail("help play from the installed game exited ${status} without the window's keys: ${out}${err}")
  endif()
endif()

set(fly "${root}/bin/fernflight" fly --mission 0 --prefs "${WORK}/prefs.sqlite3")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=FERNFLIGHT_DATA ${fly}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("fly --mission 0 from the installed game exited ${status}: ${out}${err}")
endif()

# Without its installed levels the game names the file it looked for in its prefix.
file(REMOVE "${root}/share/fernflight/levels.json")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=FERNFLIGHT_DATA ${fly}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "${root}/share/fernflight/levels.json" named)
if(NOT status EQUAL 2 OR named EQUAL -1)
  fail("without its levels the installed game exited ${status}: ${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK}")

# Runs the game's layout preview for one layout (cmake -P). A failing preview is a warning, never a
# broken build: the contact sheet then shows the layout's cell as missing.
#   cmake -DNOVA=... -DLAYOUT=name -DOUT=file.png -DDATA=dir -P preview_layout.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
          ${NOVA} --headless --data-dir ${DATA} --preview-layout ${LAYOUT}.csb --screenshot ${OUT}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
  string(STRIP "${err}" err)
  message(WARNING "layout preview of ${LAYOUT} failed: ${err}")
  file(WRITE ${OUT} "")
endif()

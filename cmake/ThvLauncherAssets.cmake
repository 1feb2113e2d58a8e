# The launcher window's assets, found by a program under its own folder
# ("assets/fonts", "assets/img"). Fonts come from Debian's font packages
# (fonts-lato, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji)
# under the names the launcher asks for; pictures are drawn at build time by
# thv_gen_launcher_art. One tree is made in the build folder; every program
# that opens the launcher window gets an "assets" link to it beside its
# executable.
set(THV_LAUNCHER_ASSETS "${CMAKE_BINARY_DIR}/launcher_assets/assets")

# name in assets/fonts, then the Debian file it comes from. The launcher
# reads the whole CJK collection's Japanese face and Noto Color Emoji but
# rasterises only the characters its texts use, at start-up.
set(_thv_fonts
  "LatoLatin-Regular.ttf" "/usr/share/fonts/truetype/lato/Lato-Regular.ttf"
  "NotoSansSymbols2-Regular.ttf" "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf"
  "NotoSansCJK-Regular.ttc" "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
  "NotoColorEmoji.ttf" "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
set(_thv_font_outputs "")
set(_thv_font_commands "")
set(THV_LAUNCHER_FONT_SOURCES "")
while(_thv_fonts)
  list(POP_FRONT _thv_fonts _name _source)
  if(NOT EXISTS "${_source}")
    # The tests compare against these fonts; a build without them (the
    # demo's) only notes it.
    if(THV_BUILD_TESTS)
      set(_thv_font_notice WARNING)
    else()
      set(_thv_font_notice STATUS)
    endif()
    message(${_thv_font_notice} "launcher font ${_source} is missing (scripts/install-deps.sh installs it); "
                    "the launcher falls back to Dear ImGui's built-in font")
    continue()
  endif()
  list(APPEND _thv_font_outputs "${THV_LAUNCHER_ASSETS}/fonts/${_name}")
  list(APPEND _thv_font_commands COMMAND ln -sfn "${_source}" "${THV_LAUNCHER_ASSETS}/fonts/${_name}")
  list(APPEND THV_LAUNCHER_FONT_SOURCES "${_source}" "${_name}")
endwhile()

set(_thv_pictures boxart.tga pad.tga brand_mark.tga memcard.tga flags.png
  verdict_ok.tga verdict_warn.tga verdict_bad.tga verdict_none.tga)
list(TRANSFORM _thv_pictures PREPEND "${THV_LAUNCHER_ASSETS}/img/" OUTPUT_VARIABLE _thv_picture_outputs)
add_custom_command(OUTPUT ${_thv_picture_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${THV_LAUNCHER_ASSETS}/img"
  COMMAND thv_gen_launcher_art "${THV_LAUNCHER_ASSETS}/img"
  DEPENDS thv_gen_launcher_art
  COMMENT "Drawing the launcher pictures")
add_custom_command(OUTPUT ${_thv_font_outputs} "${THV_LAUNCHER_ASSETS}/fonts/.linked"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${THV_LAUNCHER_ASSETS}/fonts"
  ${_thv_font_commands}
  COMMAND ${CMAKE_COMMAND} -E touch "${THV_LAUNCHER_ASSETS}/fonts/.linked"
  COMMENT "Linking the launcher fonts")
add_custom_target(thv_launcher_assets ALL
  DEPENDS ${_thv_picture_outputs} "${THV_LAUNCHER_ASSETS}/fonts/.linked")

# thv_use_launcher_assets(target): an "assets" link beside the executable.
function(thv_use_launcher_assets target)
  add_dependencies(${target} thv_launcher_assets)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ln -sfn "${THV_LAUNCHER_ASSETS}" "$<TARGET_FILE_DIR:${target}>/assets")
endfunction()

# thv_install_launcher_assets(destination): the same tree in an install
# prefix, fonts copied (not linked).
function(thv_install_launcher_assets destination component)
  set(_fonts ${THV_LAUNCHER_FONT_SOURCES})
  while(_fonts)
    list(POP_FRONT _fonts _source _name)
    install(FILES "${_source}" DESTINATION "${destination}/assets/fonts" RENAME "${_name}" COMPONENT ${component})
  endwhile()
  install(DIRECTORY "${THV_LAUNCHER_ASSETS}/img" DESTINATION "${destination}/assets" COMPONENT ${component})
endfunction()

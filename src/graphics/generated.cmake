# The TrueType faces of the text, from the Debian font packages, built in by g_fontdata.S.
find_file(TESSIX_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(TESSIX_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
find_file(TESSIX_FONT_WIDE NAMES DroidSansFallbackFull.ttf DroidSansFallback.ttf
          PATHS /usr/share/fonts/truetype/droid /usr/share/fonts-droid-fallback/truetype NO_DEFAULT_PATH REQUIRED)
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/src/graphics/g_fontdata.S
  PROPERTIES COMPILE_DEFINITIONS
             "TESSIX_FONT_BOLD=\"${TESSIX_FONT_BOLD}\";TESSIX_FONT_REGULAR=\"${TESSIX_FONT_REGULAR}\";TESSIX_FONT_WIDE=\"${TESSIX_FONT_WIDE}\""
             OBJECT_DEPENDS "${TESSIX_FONT_BOLD};${TESSIX_FONT_REGULAR};${TESSIX_FONT_WIDE}")

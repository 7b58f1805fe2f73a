# The chart format's code tables, built from the S-57 catalogue files of gdal-data.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_path(TESSIX_GDAL_DATA s57objectclasses.csv PATHS /usr/share/gdal NO_DEFAULT_PATH REQUIRED)
set(_vkit_dir ${CMAKE_BINARY_DIR}/generated/vectorkit)
set(_vkit_out ${_vkit_dir}/gp2chart_codes.cpp)
add_custom_command(
  OUTPUT ${_vkit_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_vkit_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/vkit_tables.py ${TESSIX_GDAL_DATA} ${_vkit_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/vkit_tables.py ${TESSIX_GDAL_DATA}/s57objectclasses.csv
          ${TESSIX_GDAL_DATA}/s57attributes.csv ${TESSIX_GDAL_DATA}/s57expectedinput.csv
  COMMENT "Generating the vector chart code tables"
  VERBATIM)
target_sources(tessix_vectorkit PRIVATE ${_vkit_out})

# The tide engine's function and nodal tables, computed from their formulas.
set(_tc_out ${_vkit_dir}/tc_tables.cpp)
add_custom_command(
  OUTPUT ${_tc_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_vkit_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/tc_tables.py ${_tc_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/tc_tables.py
  COMMENT "Generating the tide engine's tables"
  VERBATIM)
target_sources(tessix_vectorkit PRIVATE ${_tc_out})

# The moon phase corrections, from python3-ephem (the system's interpreter carries it).
find_program(TESSIX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(_moon_out ${_vkit_dir}/tc_moon_table.cpp)
add_custom_command(
  OUTPUT ${_moon_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_vkit_dir}
  COMMAND ${TESSIX_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/tc_moon_table.py ${_moon_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/tc_moon_table.py
  COMMENT "Generating the moon phase corrections"
  VERBATIM)
target_sources(tessix_vectorkit PRIVATE ${_moon_out})

# The object descriptions' texts in five languages, with the value meanings of gdal-data's catalogue.
set(_xp_out ${_vkit_dir}/xp_tables.cpp)
file(GLOB _xp_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/xp_texts/*.txt)
add_custom_command(
  OUTPUT ${_xp_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_vkit_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/xp_tables.py ${TESSIX_GDAL_DATA}
          ${CMAKE_SOURCE_DIR}/tools/xp_texts ${_xp_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/xp_tables.py ${CMAKE_SOURCE_DIR}/tools/vkit_tables.py ${_xp_texts}
          ${TESSIX_GDAL_DATA}/s57expectedinput.csv
  COMMENT "Generating the object descriptions' text tables"
  VERBATIM)
target_sources(tessix_vectorkit PRIVATE ${_xp_out})

# The water-temperature conversion table, fitted through its calibration points.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_temp_dir ${CMAKE_BINARY_DIR}/generated/sensors)
set(_temp_out ${_temp_dir}/t_temp_table.cpp)
add_custom_command(
  OUTPUT ${_temp_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_temp_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_water_temp.py ${_temp_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_water_temp.py
  COMMENT "Generating the water-temperature table"
  VERBATIM)
target_sources(tessix_sensors PRIVATE ${_temp_out})

# The gain curves, interpolated through their sample points.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_tvg_dir ${CMAKE_BINARY_DIR}/generated/sonar)
set(_tvg_out ${_tvg_dir}/s_tvg_tables.cpp)
add_custom_command(
  OUTPUT ${_tvg_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_tvg_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_tvg.py ${_tvg_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_tvg.py
  COMMENT "Generating the gain curves"
  VERBATIM)
target_sources(tessix_sonar PRIVATE ${_tvg_out})

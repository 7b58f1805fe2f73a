# The magnetic model's coefficient tables, made from the model file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_wmm_dir ${CMAKE_BINARY_DIR}/generated/base)
set(_wmm_out ${_wmm_dir}/u_magvar_wmm.cpp)
add_custom_command(
  OUTPUT ${_wmm_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_wmm_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_wmm.py ${CMAKE_SOURCE_DIR}/data/WMM2020.COF
          ${_wmm_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_wmm.py ${CMAKE_SOURCE_DIR}/data/WMM2020.COF
  COMMENT "Generating the magnetic model tables"
  VERBATIM)
target_sources(tessix_base PRIVATE ${_wmm_out})

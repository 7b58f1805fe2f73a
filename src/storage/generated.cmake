# The lake-chart brand picture, drawn by a script of ours.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_brand_dir ${CMAKE_BINARY_DIR}/generated/storage)
set(_brand_out ${_brand_dir}/brand_picture.cpp)
add_custom_command(
  OUTPUT ${_brand_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_brand_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_brand_picture.py ${_brand_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_brand_picture.py
  COMMENT "Generating the brand picture"
  VERBATIM)
target_sources(tessix_storage PRIVATE ${_brand_out})

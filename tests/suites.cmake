# Run by ctest (TEST_INCLUDE_FILES): one test per GoogleTest suite of a test program, which runs
# the suite's cases in one process (suites that ask for it, a process per case: see
# fixtures/test_main.cpp). The cases are listed when ctest starts, so the list follows the program.
set(_tessix_lsan_suppressions "${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
function(tessix_add_suites folder program)
  if(NOT EXISTS "${program}")
    add_test("${folder}.NOT_BUILT" "${program}")
    return()
  endif()
  # Qt runs headless in every test.
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${program}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                  TIMEOUT 120)
  if(NOT rc EQUAL 0)
    add_test("${folder}.LISTING_FAILED" "${program}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suites start in the first column and end with a dot; a comment may follow.
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      add_test("${folder}.${suite}" "${program}" "--gtest_filter=${suite}.*")
      set_tests_properties("${folder}.${suite}" PROPERTIES LABELS "${folder}" TIMEOUT 600
                                                          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${_tessix_lsan_suppressions}")
      # The program's suites start the whole unit and wait on it in real time, for up to a minute
      # each: started first, they do not end a run from a fresh tree alone (ctest orders later runs
      # by the times of the last).
      if(folder STREQUAL "app")
        set_tests_properties("${folder}.${suite}" PROPERTIES COST 20)
      endif()
    endif()
  endforeach()
endfunction()

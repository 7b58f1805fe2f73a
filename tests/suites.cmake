# Run by ctest (TEST_INCLUDE_FILES): one test per GoogleTest suite of a test program, which runs
# the suite's cases in one process (suites that ask for it, a process per case: see
# fixtures/test_main.cpp). The cases are listed when ctest starts, so the list follows the program.
# The suites below, and those of app (each case a whole unit waited on in real time), are a ctest
# test per case instead: their cases run programs, Python references or the unit, and on a loaded
# two-core machine a suite of them whole ran past the time limit. Apart, they also spread over the
# cores as the others do.
set(_tessix_lsan_suppressions "${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
set(_tessix_case_suites
    chartengine.ChartTools
    chartengine.ChartRender
    chartengine.ChartS52Tools
    chartengine.QuilletQuery
    chartengine.QuilletFramesTest
    chartengine.VectorTileItems
    lakechart.FishspotTools
    lakechart.LakeCardTools
    livemap.LiveMapTool
    sensors.SerialPath
    storage.XmodemLrzsz
    terrain.DamTools
    vectorkit.Places/SunMoonReference
    vectorkit.MoonPhaseReference
    vectorkit.VectorChartTools
    vectorkit.HarmonicReference
    vectorkit.TideEngineTool
    vectorkit.TidePredictTool)
function(_tessix_add_suite_test name folder program filter)
  add_test("${name}" "${program}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES LABELS "${folder}" TIMEOUT 600
                                            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${_tessix_lsan_suppressions}")
  # The program's suites start the whole unit and wait on it in real time, for up to a minute
  # each: started first, they do not end a run from a fresh tree alone (ctest orders later runs
  # by the times of the last).
  if(folder STREQUAL "app")
    set_tests_properties("${name}" PROPERTIES COST 20)
  endif()
endfunction()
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
  set(suite "")
  set(cases OFF)
  foreach(line IN LISTS lines)
    # Suites start in the first column and end with a dot; a comment may follow.
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      # (ctest reads this file without the policies that allow IN_LIST.)
      list(FIND _tessix_case_suites "${folder}.${suite}" listed)
      if(folder STREQUAL "app" OR NOT listed EQUAL -1)
        set(cases ON)
      else()
        set(cases OFF)
        _tessix_add_suite_test("${folder}.${suite}" "${folder}" "${program}" "${suite}.*")
      endif()
    elseif(cases AND line MATCHES "^  ([^ #]+)")
      # A case, indented by two; a parameter's comment may follow.
      _tessix_add_suite_test("${folder}.${suite}.${CMAKE_MATCH_1}" "${folder}" "${program}"
                             "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
endfunction()

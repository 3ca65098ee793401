find_package(GTest REQUIRED)
include(GoogleTest)

# velumar_test(name SOURCES ... LIBS ...): one GoogleTest program, its cases registered with CTest.
function(velumar_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  velumar_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

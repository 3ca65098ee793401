find_package(GTest REQUIRED)
include(GoogleTest)

# velumar_test(name SOURCES ... LIBS ...): one GoogleTest program, its cases registered with CTest.
# Tests run headless even on a desktop, each program in a device folder of its own.
function(velumar_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/ProcessDevice.cpp)
  velumar_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} veltestsupport GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT VELUMAR_HEADLESS=1)
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# A locale with a decimal comma, so that number formatting is tested away from "C". Tests that need it
# skip when it cannot be made.
set(VELUMAR_TEST_LOCALES ${CMAKE_BINARY_DIR}/locale)
if(NOT EXISTS ${VELUMAR_TEST_LOCALES}/de_DE.UTF-8)
  file(MAKE_DIRECTORY ${VELUMAR_TEST_LOCALES})
  execute_process(COMMAND localedef -i de_DE -f UTF-8 ${VELUMAR_TEST_LOCALES}/de_DE.UTF-8
                  RESULT_VARIABLE VELUMAR_LOCALEDEF_RESULT OUTPUT_QUIET ERROR_QUIET)
endif()

# What every test program runs with, its listing for discovery too, so that a plain ctest needs no
# outside setting: headless, the sanitizers' options and leak suppressions, and the locales above.
# (A list of settings does not survive the discovery's test properties: the programs are started through
# env instead.)
# The soak (soak/) runs the program with the same settings.
set(VELUMAR_TEST_ENVIRONMENT
  VELUMAR_HEADLESS=1
  LOCPATH=${VELUMAR_TEST_LOCALES}
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
set(VELUMAR_TEST_LAUNCHER ${CMAKE_COMMAND} -E env ${VELUMAR_TEST_ENVIRONMENT})

# velumar_test(name SOURCES ... LIBS ...): one GoogleTest program, its cases registered with CTest.
# Tests run headless even on a desktop, each program in a device folder of its own.
function(velumar_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/ProcessDevice.cpp)
  velumar_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} veltestsupport GTest::gtest GTest::gtest_main)
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${VELUMAR_TEST_LAUNCHER})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

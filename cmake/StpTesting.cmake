# Test registration shared by every subsystem.
#
#   stp_add_gtest(NAME <name> SOURCES <files...> [LIBS <libs...>]
#                 [NATIVE_ONLY] [WINDOWS_ONLY])
#
# Builds a GoogleTest executable. In the native tree it runs directly; in a
# Windows tree with STP_RUN_WINE it runs under Wine in the shared test
# prefix (fixture "wine"). Tests see STP_SOURCE_DIR (the source tree, as a
# path the test's platform can open) and STP_BINARY_DIR as definitions.
#
#   stp_add_wine_test(NAME <name> COMMAND <exe-target-or-path> [ARGS...])
#
# Runs any Windows program under Wine inside the shared prefix.

#
#   stp_add_pe_check(<target> GUI|CONSOLE)
#
# In the i686 tree (the shipped build), checks with objdump that the
# executable is PE32 for i386 with the given subsystem.

enable_testing()

function(stp_add_pe_check target subsystem)
  if(WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_test(NAME pe_${target}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-pe.sh $<TARGET_FILE:${target}> ${subsystem})
  endif()
endfunction()

if(NOT STP_BUILD_TESTS)
  function(stp_add_gtest)
  endfunction()
  function(stp_add_wine_test)
  endfunction()
  return()
endif()

if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
  # Our warning policy is for our code; GCC 12 has false positives in gtest.
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
endif()

set(STP_WINE_ENV ${PROJECT_SOURCE_DIR}/scripts/wine-env.sh)
set(STP_WINE_HOME ${CMAKE_BINARY_DIR}/wine)

if(WIN32)
  # Wine maps drive Z: to the Linux root.
  set(STP_TEST_SOURCE_DIR "Z:${PROJECT_SOURCE_DIR}")
  set(STP_TEST_BINARY_DIR "Z:${CMAKE_BINARY_DIR}")
else()
  set(STP_TEST_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
  set(STP_TEST_BINARY_DIR "${CMAKE_BINARY_DIR}")
endif()

set(STP_WINE_ENABLED OFF)
if(WIN32 AND STP_RUN_WINE AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(STP_WINE_ENABLED ON)
  # A fresh prefix and a private X server for each test run.
  add_test(NAME wine_setup COMMAND ${STP_WINE_ENV} setup ${STP_WINE_HOME})
  set_tests_properties(wine_setup PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
  add_test(NAME wine_cleanup COMMAND ${STP_WINE_ENV} cleanup ${STP_WINE_HOME})
  set_tests_properties(wine_cleanup PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
endif()

function(stp_add_gtest)
  cmake_parse_arguments(T "NATIVE_ONLY;WINDOWS_ONLY" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(T_NATIVE_ONLY AND WIN32)
    return()
  endif()
  if(T_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE STP_SOURCE_DIR="${STP_TEST_SOURCE_DIR}"
                                               STP_BINARY_DIR="${STP_TEST_BINARY_DIR}")
  if(WIN32)
    if(STP_WINE_ENABLED)
      add_test(NAME ${T_NAME} COMMAND ${STP_WINE_ENV} run ${STP_WINE_HOME} $<TARGET_FILE:${T_NAME}>)
      set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${T_TIMEOUT})
    endif()
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

function(stp_add_wine_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT STP_WINE_ENABLED)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  list(POP_FRONT T_COMMAND exe)
  if(TARGET ${exe})
    set(exe $<TARGET_FILE:${exe}>)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${STP_WINE_ENV} run ${STP_WINE_HOME} ${exe} ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${T_TIMEOUT})
endfunction()

# kalvora_subsystem(NAME DEPS...): a static library of every source in core/NAME. A subsystem
# without sources yet is an interface library, so the layout can grow one folder at a time.
function(kalvora_subsystem name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  set(target kalvora_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN} PRIVATE kalvora_warnings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# kalvora_test_dir(NAME LIBS...): one GoogleTest program for every test source in tests/NAME.
function(kalvora_test_dir name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${name}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} kalvora_test_support GTest::gmock GTest::gtest_main
                                          kalvora_warnings)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}." PROPERTIES
                       ENVIRONMENT "KALVORA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

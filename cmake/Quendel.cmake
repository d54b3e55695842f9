# quendel_library(NAME FOLDER DEPS...): a static library of every .cpp in FOLDER.
function(quendel_library name)
  cmake_parse_arguments(Q "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  # The program's libraries call one another (pages, engine, profile): let the linker
  # pass over such a cycle often enough.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(Q_DEPS)
    target_link_libraries(${name} PUBLIC ${Q_DEPS})
  endif()
endfunction()

# quendel_test(NAME SOURCES... LIBS...): a GoogleTest executable registered with ctest.
function(quendel_test name)
  cmake_parse_arguments(Q "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${Q_SOURCES})
  target_link_libraries(${name} PRIVATE ${Q_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUENDEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUENDEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QUENDEL_DISPLAY=headless;${Q_ENV}")
endfunction()

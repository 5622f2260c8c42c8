# Adds every direct sub-folder of DIR that holds a CMakeLists.txt.
function(dexaro_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir}/${child} ${PROJECT_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# dexaro_module(NAME [DEPS targets...])
# A static library built from every .cpp/.h in the calling folder (recursively).
# The module is recorded by layer so the shared library `app` and `dexaro-cli`
# can pick up every module without a central list.
function(dexaro_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC dexaro_flags ${M_DEPS})
  target_link_libraries(${name} PRIVATE dexaro_strict)
  string(REGEX MATCH "^[a-z]+" layer ${name})
  set_property(GLOBAL APPEND PROPERTY DEXARO_MODULES ${name})
  set_property(GLOBAL APPEND PROPERTY DEXARO_MODULES_${layer} ${name})
endfunction()

# dexaro_tests(LIBS targets... [ENV vars...])
# One test executable per tst_*.cpp in the calling folder.
function(dexaro_tests)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(source ${tests})
    get_filename_component(test_name ${source} NAME_WE)
    add_executable(${test_name} ${source})
    target_link_libraries(${test_name} PRIVATE dexaro_flags Qt6::Test ${T_LIBS})
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;DEXARO_SOURCE_DIR=${PROJECT_SOURCE_DIR};DEXARO_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENV}")
  endforeach()
endfunction()

# dexaro_bench(NAME SOURCES... LIBS ...): built by `make bench`, never by tests.
function(dexaro_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${name} PRIVATE dexaro_flags ${B_LIBS})
  set_property(GLOBAL APPEND PROPERTY DEXARO_BENCHES ${name})
endfunction()

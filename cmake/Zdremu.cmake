# Build options of every target.
#  ZDR_PCH    precompiled headers (cmake/ZdrPch.h for libraries,
#             cmake/ZdrPchTests.h for test programs), made once and reused by
#             every target through REUSE_FROM.
#  ZDR_UNITY  unity builds of the libraries that ask for it (zdr_add_module's
#             UNITY flag: the settled lower layers): the files of a library are
#             compiled eight at a time in one translation unit, so names in
#             anonymous namespaces must differ between the files of one
#             library (or the file gets SKIP_UNITY_BUILD_INCLUSION). Test
#             programs are not built so: their files often share helper names.
option(ZDR_PCH "Use precompiled headers" ON)
option(ZDR_UNITY "Use unity builds" ON)
set(ZDR_UNITY_BATCH 8 CACHE STRING "Files per unity translation unit")

# The targets that own the precompiled headers: an empty source each, the
# same Qt modules and options as their users.
if(ZDR_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/zdr_pch_empty.cpp "// precompiled header owner\n")
  add_library(zdr_pch_lib STATIC ${CMAKE_BINARY_DIR}/zdr_pch_empty.cpp)
  target_link_libraries(zdr_pch_lib PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  set_target_properties(zdr_pch_lib PROPERTIES AUTOMOC OFF)
  target_precompile_headers(zdr_pch_lib PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/ZdrPch.h>")
endif()

function(zdr_use_pch name kind)
  if(NOT ZDR_PCH)
    return()
  endif()
  if(kind STREQUAL "tests")
    if(NOT TARGET zdr_pch_tests)
      add_library(zdr_pch_tests STATIC ${CMAKE_BINARY_DIR}/zdr_pch_empty.cpp)
      target_link_libraries(zdr_pch_tests PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets GTest::gtest)
      set_target_properties(zdr_pch_tests PROPERTIES AUTOMOC OFF)
      target_include_directories(zdr_pch_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
      target_precompile_headers(zdr_pch_tests PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/ZdrPchTests.h>")
    endif()
    target_precompile_headers(${name} REUSE_FROM zdr_pch_tests)
  else()
    target_precompile_headers(${name} REUSE_FROM zdr_pch_lib)
  endif()
endfunction()

function(zdr_use_unity name)
  if(ZDR_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZDR_UNITY_BATCH})
  endif()
endfunction()

# One static library per source folder: every .cpp/.h in the folder (not its
# subfolders) belongs to it, so adding a file needs no edit here.
function(zdr_add_module name)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    # A folder whose first files are still to come: its name already stands
    # in the layer order, so it links through to what it will sit on.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  zdr_use_pch(${name} lib)
  if(ARG_UNITY)
    zdr_use_unity(${name})
  endif()
endfunction()

# One test executable per test folder, run through CTest with the offscreen
# platform so no display is needed.
function(zdr_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE zdr_testsupport ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wno-unused-parameter)
  zdr_use_pch(${name} tests)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

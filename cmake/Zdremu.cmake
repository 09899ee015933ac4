# Build options of every target.
#  ZDR_PCH    precompiled headers (cmake/ZdrPch.h for libraries,
#             cmake/ZdrPchTests.h for test programs), made once and reused by
#             every target through REUSE_FROM.
#  ZDR_UNITY  unity builds of every library and test program: the files of a
#             target are compiled eight at a time in one translation unit (the
#             fixed cost of a unit, loading the precompiled header and
#             instantiating the templates the headers use, is most of a small
#             file's time). Names kept to one file (anonymous namespaces,
#             `static`, macros left defined) would meet those of the other
#             files, so scripts/unity-skip.py, run once at configure time,
#             lists the files whose such names clash with another file's; they
#             are compiled on their own (SKIP_UNITY_BUILD_INCLUSION). Without
#             python3 the targets are built file by file.
#  Test programs get line tables only (-g1) in RelWithDebInfo builds: full
#  debug information of the test code is a fifth of its compile time, and
#  backtraces still name file and line. The libraries keep full -g.
#  Linking uses lld when the compiler accepts -fuse-ld=lld (ZDR_LLD), else
#  the system linker.
option(ZDR_PCH "Use precompiled headers" ON)
option(ZDR_UNITY "Use unity builds" ON)
option(ZDR_LLD "Link with lld when it is installed" ON)
set(ZDR_UNITY_BATCH 8 CACHE STRING "Files per unity translation unit")

# Moc of a target need not wait for the libraries it links to be built (no
# library generates headers): every target's files compile as soon as the
# precompiled header is made, which keeps all cores busy.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

if(ZDR_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ZDR_HAVE_LLD)
  if(ZDR_HAVE_LLD)
    add_link_options("-fuse-ld=lld")
  endif()
endif()

set(ZDR_UNITY_SKIP "")
if(ZDR_UNITY)
  find_package(Python3 QUIET COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/unity-skip.py
              ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
      OUTPUT_VARIABLE _zdr_skip RESULT_VARIABLE _zdr_skip_rc)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/unity-skip.py)
    if(_zdr_skip_rc EQUAL 0)
      string(REPLACE "\n" ";" ZDR_UNITY_SKIP "${_zdr_skip}")
    else()
      message(WARNING "scripts/unity-skip.py failed: building file by file")
      set(ZDR_UNITY OFF)
    endif()
  else()
    message(STATUS "python3 not found: building file by file")
    set(ZDR_UNITY OFF)
  endif()
endif()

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
      zdr_test_debug_info(zdr_pch_tests)
    endif()
    target_precompile_headers(${name} REUSE_FROM zdr_pch_tests)
  else()
    target_precompile_headers(${name} REUSE_FROM zdr_pch_lib)
  endif()
endfunction()

function(zdr_use_unity name)
  if(NOT ZDR_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZDR_UNITY_BATCH})
  get_target_property(_srcs ${name} SOURCES)
  foreach(_f IN LISTS _srcs)
    if(_f IN_LIST ZDR_UNITY_SKIP)
      set_source_files_properties(${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Line tables only for test code in RelWithDebInfo builds (see above); the
# test precompiled header is made with the same option.
function(zdr_test_debug_info name)
  target_compile_options(${name} PRIVATE "$<$<AND:$<CONFIG:RelWithDebInfo>,$<COMPILE_LANGUAGE:CXX>>:-g1>")
endfunction()

# One static library per source folder: every .cpp/.h in the folder (not its
# subfolders) belongs to it, so adding a file needs no edit here. Every
# library is a unity build (the UNITY word is still accepted).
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
  zdr_use_unity(${name})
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
  zdr_test_debug_info(${name})
  zdr_use_pch(${name} tests)
  zdr_use_unity(${name})
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
endfunction()

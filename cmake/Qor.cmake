# The standard library headers most units include. They are compiled once into a precompiled header
# that every library of qor_library reuses (and the tests' header holds them too): parsing them again
# for each of some five hundred library units was a fifth of what the libraries cost to compile.
set(QOR_STD_HEADERS
  <algorithm> <chrono> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional> <set>
  <sstream> <string> <vector>)

# qor_precompiled_std(NAME) makes the library NAME whose precompiled header holds QOR_STD_HEADERS,
# compiled with the options of the calling folder, for libraries to reuse.
function(qor_precompiled_std name)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${QOR_STD_HEADERS})
  # Without a time stamp in it the header can be taken from the compiler cache.
  target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()
qor_precompiled_std(qor_libpch)

# qor_library(NAME [DEPS lib...]) builds every .cpp of the calling folder into one static library.
function(qor_library name)
  cmake_parse_arguments(Q "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${Q_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${Q_DEPS})
  target_precompile_headers(${name} REUSE_FROM qor_libpch)
endfunction()

# qor_test(NAME [DEPS lib...]) builds every .cpp of the calling folder into one GoogleTest program.
# The build's folders reach the tests through tests/support (qortest::SourceFolder and the rest), not
# as definitions on every test file, so that a compile does not depend on where the checkout lies.
function(qor_test name)
  cmake_parse_arguments(Q "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${Q_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${Q_DEPS} qor_testsupport GTest::gmock GTest::gtest_main)
  # Every test program compiles with -pthread, as the precompiled header does (most of them have it
  # from the drawing libraries already), so that the header is valid for all of them.
  target_compile_options(${name} PRIVATE -pthread)
  target_precompile_headers(${name} REUSE_FROM qor_testpch)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QOR_PROGRAM_DIR=${QOR_PROGRAM_DIR}")
endfunction()

# qor_benchmark(NAME [DEPS lib...]) builds a Google Benchmark program (not run by ctest).
function(qor_benchmark name)
  cmake_parse_arguments(Q "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT Q_SOURCES)
    file(GLOB Q_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${Q_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${Q_DEPS} benchmark::benchmark)
endfunction()

# qor_lay_program_data(OUT_VAR FILE...) lays data files built into QOR_PROGRAM_DATA_DIR (each named
# relative to it) into the program folder, and sets OUT_VAR to the laid files for a target to
# depend on. A laid file is copied again only when its built file changes, so a program folder a
# person has worked in keeps its data between builds.
function(qor_lay_program_data out)
  set(laid)
  foreach(file IN LISTS ARGN)
    add_custom_command(
      OUTPUT ${QOR_PROGRAM_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${QOR_PROGRAM_DATA_DIR}/${file} ${QOR_PROGRAM_DIR}/${file}
      DEPENDS ${QOR_PROGRAM_DATA_DIR}/${file}
      VERBATIM)
    list(APPEND laid ${QOR_PROGRAM_DIR}/${file})
  endforeach()
  set(${out} ${laid} PARENT_SCOPE)
endfunction()

# A build tool that draws data files (pictures, icons, workbooks) into the program data folder, and
# the target that draws them and lays them into the program folder:
#   qor_drawn_program_data(TARGET t TOOL exe SOURCE file.cpp COMMENT text [LIBS libs…] FILES files…)
function(qor_drawn_program_data)
  cmake_parse_arguments(D "" "TARGET;TOOL;SOURCE;COMMENT" "LIBS;FILES" ${ARGN})
  add_executable(${D_TOOL} ${D_SOURCE})
  target_include_directories(${D_TOOL} PRIVATE ${PROJECT_SOURCE_DIR})
  if(D_LIBS)
    target_link_libraries(${D_TOOL} PRIVATE ${D_LIBS})
  endif()
  set_target_properties(${D_TOOL} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  list(TRANSFORM D_FILES PREPEND ${QOR_PROGRAM_DATA_DIR}/ OUTPUT_VARIABLE built)
  # In the sanitizer build the tool's leaks are checked as the tests' are: the system libraries' own
  # (fontconfig's caches) left out by the same suppressions.
  add_custom_command(
    OUTPUT ${built}
    COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp
            $<TARGET_FILE:${D_TOOL}> ${QOR_PROGRAM_DATA_DIR}
    DEPENDS ${D_TOOL}
    COMMENT "${D_COMMENT}"
    VERBATIM)
  qor_lay_program_data(laid ${D_FILES})
  add_custom_target(${D_TARGET} ALL DEPENDS ${built} ${laid})
endfunction()

# qor_program_module(NAME USED_BY lib SOURCES files… LIBS libs…) builds a library of the program
# folder that the static library USED_BY opens the first time it needs it (sys::OpenProgramLibrary),
# so that the libraries LIBS it brings are mapped only in sessions that use them. It exports only
# what its sources mark visible (its entry points) and is built before USED_BY.
function(qor_program_module name)
  cmake_parse_arguments(M "" "USED_BY" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${QOR_PROGRAM_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Every symbol is resolved when the module is linked, but in the sanitizer build: there the
  # sanitizer runtime lies in the program that opens it.
  if(NOT QOR_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(${M_USED_BY} ${name})
endfunction()

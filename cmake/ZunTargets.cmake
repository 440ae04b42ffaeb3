# One library target per source folder, one test executable per subsystem.
#
#   zun_library(<target> DEPS <targets...>)
#     Builds every .cpp in the calling folder (and its subfolders) into a static
#     library. Headers are included as "Platform/Foundation/NSObject.h", i.e.
#     relative to src/.
#
#   zun_test(<target> DEPS <targets...>)
#     Builds every .cpp in the calling folder into one GoogleTest executable and
#     registers each test as its own CTest test (each runs in its own process).
function(zun_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE zun_warnings ${ARG_PRIVATE_DEPS})
  zun_precompile(${target})
  set_property(GLOBAL APPEND PROPERTY ZUN_LIBRARIES ${target})
endfunction()

function(zun_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE zun_test_support ${ARG_DEPS} zun_warnings GTest::gmock)
  zun_precompile(${target})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Heavy third-party headers compiled once per target.
function(zun_precompile target)
  target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <string> <vector> <memory> <functional> <map>)
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so that a new folder
# needs no edit of its parent.
function(zun_add_subdirectories)
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# A libFuzzer target over fuzz/targets/<name>.cpp (which defines
# LLVMFuzzerTestOneInput) with its seed corpus in fuzz/corpus/<name>/.
#
#   zun_fuzz_target(<name> DEPS <targets...>)
#
# The fuzzing build (ZUN_FUZZ, clang, scripts/fuzz) links it with libFuzzer as
# fuzz_<name>. The test build links the same file with a small main that runs
# every file of the corpus once and registers that as the CTest test
# FuzzReplay.<name>, so a finding once fixed stays fixed without the engine.
function(zun_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(source "${PROJECT_SOURCE_DIR}/fuzz/targets/${name}.cpp")
  set(corpus "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
  if(ZUN_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS} zun_warnings)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_include_directories(fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz")
  else()
    add_executable(fuzz_replay_${name} ${source})
    target_link_libraries(fuzz_replay_${name} PRIVATE zun_fuzz_replay_main ${ARG_DEPS} zun_warnings)
    target_include_directories(fuzz_replay_${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz")
    add_test(NAME FuzzReplay.${name} COMMAND fuzz_replay_${name} "${corpus}")
    set_tests_properties(FuzzReplay.${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

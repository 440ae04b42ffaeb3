# One library target per source folder; test executables grouped per area.
#
#   zun_library(<target> DEPS <targets...> [PRIVATE_DEPS <targets...>])
#     Builds every .cpp in the calling folder (and its subfolders) into a static
#     library. Headers are included as "Platform/Foundation/NSObject.h", i.e.
#     relative to src/.
#
#   zun_test(<name> DEPS <targets...> [GROUP <executable>])
#     Adds every .cpp in the calling folder to its area's GoogleTest executable
#     (see zun_test_group_of) and registers each test as its own CTest test (each
#     runs in its own process), plus shards of forked tests (zun_finish_tests).
#     <name> stays a build target of its own (an alias
#     that builds the area's executable), so `scripts/build test <name>` works.
#     Fewer, larger test executables keep linking from dominating the build.
#
#   zun_speed_up(<target> [TEST])
#     Gives a target made with plain add_library/add_executable (app host, test
#     support, benchmarks) the shared precompiled header and unity batches; TEST
#     picks the tests' precompiled header (with GoogleTest and GoogleMock).
#
# Build switches (cache options; scripts/build passes ZUN_UNITY, ZUN_UNITY_TESTS
# and ZUN_PCH from the environment, so `ZUN_UNITY=OFF scripts/build test` turns
# unity builds off):
#   ZUN_PCH    one precompiled header per flavour, shared by every target (REUSE_FROM).
#   ZUN_UNITY  unity builds: each library compiles its .cpp files in batches of
#              ZUN_UNITY_BATCH_SIZE. File-local helpers (anonymous namespaces,
#              static functions) therefore need names specific to their file.
#   ZUN_UNITY_TESTS  the same for the test executables and the test support
#              libraries, in batches of ZUN_UNITY_TEST_BATCH_SIZE: the
#              GoogleTest, GoogleMock, json and std::function templates a batch
#              instantiates are compiled once per batch. Helpers of test files
#              too need names specific to their file.
option(ZUN_PCH "Share one precompiled header of the heavy third-party headers across targets" ON)
option(ZUN_UNITY "Unity builds: compile each library's sources in batches" ON)
option(ZUN_UNITY_TESTS "Unity builds for the test executables too" ON)
set(ZUN_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
set(ZUN_UNITY_TEST_BATCH_SIZE 8 CACHE STRING "Test files per unity batch")
set(ZUN_TEST_FILES_PER_SHARD 4 CACHE STRING "Test files per shard of forked tests (one shard per this many files of an executable)")
# In a unity batch each .cpp is included by the batch file, so GCC takes a
# private implementation struct whose members use the file's anonymous
# namespace for a header type and warns; in a single translation unit it cannot
# leak, so that warning is off where batches are on (clang has no such warning).
if((ZUN_UNITY OR ZUN_UNITY_TESTS) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zun_warnings INTERFACE -Wno-subobject-linkage)
endif()

# The precompiled headers. Every target of a flavour compiles with the same flags
# (warnings, sanitizers, optimisation, standard), which is what lets GCC accept
# one precompiled header for all of them; -Winvalid-pch reports a mismatch.
# JsonTemplates.h includes <nlohmann/json.hpp> and declares the json templates
# that one unit of PlatformFoundation compiles for all.
set(ZUN_PCH_HEADERS "${PROJECT_SOURCE_DIR}/src/Platform/Foundation/JsonTemplates.h" <string> <vector> <memory> <functional> <map>)
set(ZUN_TEST_PCH_HEADERS ${ZUN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

function(zun_make_pch_base target)
  set(source "${CMAKE_BINARY_DIR}/zun_pch/${target}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Owns the shared precompiled header.\n")
  endif()
  add_library(${target} STATIC "${source}")
  target_link_libraries(${target} PRIVATE zun_warnings ${ARGN})
  # Keep the same flags as every consumer: the base of the include paths too.
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
endfunction()

if(ZUN_PCH)
  zun_make_pch_base(zun_pch nlohmann_json::nlohmann_json)
  target_precompile_headers(zun_pch PRIVATE ${ZUN_PCH_HEADERS})
  if(ZUN_BUILD_TESTS)
    zun_make_pch_base(zun_test_pch nlohmann_json::nlohmann_json GTest::gmock)
    target_precompile_headers(zun_test_pch PRIVATE ${ZUN_TEST_PCH_HEADERS})
  endif()
endif()

# Shared precompiled header and unity batches for one target.
function(zun_speed_up target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(ZUN_PCH)
    if(ARG_TEST)
      target_precompile_headers(${target} REUSE_FROM zun_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM zun_pch)
    endif()
  endif()
  if(ARG_TEST)
    set(unity ${ZUN_UNITY_TESTS})
    set(batch ${ZUN_UNITY_TEST_BATCH_SIZE})
  else()
    set(unity ${ZUN_UNITY})
    set(batch ${ZUN_UNITY_BATCH_SIZE})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${unity} UNITY_BUILD_BATCH_SIZE ${batch})
endfunction()

# Plugins: shared objects the process loads on first use (PlatformPlugin), all
# in one folder of the build. A plugin links only its own third-party library
# and plain interfaces, never the platform's static libraries (it would carry
# copies of their state), so everything it calls is resolved when it is linked.
#   zun_plugin(<target> DEPS <interface targets...> PRIVATE_DEPS <libraries...>)
#     Builds every .cpp in the calling folder into <build>/plugins/<target>.so.
set(ZUN_PLUGIN_OUTPUT_DIR "${CMAKE_BINARY_DIR}/plugins")
# Pages of the bundle's PDF pictures drawn when the app is built (CGPDFDocument's
# prepared pages), so that a launch draws them without loading the PDF plugin.
set(ZUN_PREPARED_PAGES_DIR "${CMAKE_BINARY_DIR}/prepared-pages")
function(zun_plugin target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if((ZUN_SANITIZE OR ZUN_FUZZ) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang leaves the sanitizers' runtime out of a shared object (the
    # executable that loads it carries it; the fuzzing build's too), so the
    # plugin's own link cannot refuse undefined symbols. A second link of the same objects against the
    # runtime's shared build does: <target>_linkcheck, a file nothing loads.
    add_library(${target}_objects OBJECT ${sources})
    target_link_libraries(${target}_objects PRIVATE zun_warnings ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    set_target_properties(${target}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                                                       VISIBILITY_INLINES_HIDDEN ON)
    add_library(${target} MODULE $<TARGET_OBJECTS:${target}_objects>)
    add_library(${target}_linkcheck MODULE $<TARGET_OBJECTS:${target}_objects>)
    target_link_libraries(${target}_linkcheck PRIVATE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    target_link_options(${target}_linkcheck PRIVATE -shared-libsan -Wl,--no-undefined)
  else()
    add_library(${target} MODULE ${sources})
    if(NOT ZUN_SANITIZE_THREAD)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
  target_link_libraries(${target} PRIVATE zun_warnings ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ZUN_PLUGIN_OUTPUT_DIR}"
                                             CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY ZUN_LIBRARY_DIRS "${target}=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

function(zun_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE zun_warnings ${ARG_PRIVATE_DEPS})
  zun_speed_up(${target})
  set_property(GLOBAL APPEND PROPERTY ZUN_LIBRARIES ${target})
  # Read by scripts/check-layering (the declared dependency graph).
  set_property(GLOBAL APPEND PROPERTY ZUN_LIBRARY_DIRS "${target}=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# The executable a test folder belongs to: tests/<Area>/... -> test_<area>, and for
# the sections, which grow into many, tests/Sections/<Section>/... and
# tests/Sections/Shared/<Section>/... -> test_sections_<section>.
function(zun_test_group_of out_var)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 area)
  set(group "test_${area}")
  list(LENGTH parts depth)
  if(area STREQUAL "Sections" AND depth GREATER 1)
    list(GET parts 1 section)
    # A shared component's tests (tests/Sections/Shared/<Section>/...) join their section's executable.
    if(section STREQUAL "Shared" AND depth GREATER 2)
      list(GET parts 2 section)
    endif()
    set(group "test_${area}_${section}")
  endif()
  string(TOLOWER "${group}" group)
  set(${out_var} "${group}" PARENT_SCOPE)
endfunction()

function(zun_test name)
  cmake_parse_arguments(ARG "" "GROUP" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARG_GROUP)
    set(group "${ARG_GROUP}")
  else()
    zun_test_group_of(group)
  endif()
  get_property(groups GLOBAL PROPERTY ZUN_TEST_GROUPS)
  if(NOT group IN_LIST groups)
    set_property(GLOBAL APPEND PROPERTY ZUN_TEST_GROUPS ${group})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZUN_TEST_GROUP_SOURCES_${group} ${sources})
  set_property(GLOBAL APPEND PROPERTY ZUN_TEST_GROUP_DEPS_${group} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZUN_TEST_GROUP_NAMES_${group} ${name})
  # Per folder as well: the ThreadSanitizer flavour links a group only with the
  # deps of the folders that hold thread tests (zun_thread_test_folders).
  set_property(GLOBAL PROPERTY ZUN_TEST_FOLDER_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY ZUN_TEST_FOLDER_DEPS_${name} ${ARG_DEPS})
endfunction()

# The ThreadSanitizer flavour runs only the suites named "...Threads", so its
# executables compile only the test files that hold such a suite, plus the
# files that hold no test at all (fixtures and helpers the others link with),
# and link only the libraries those need:
#   - a test folder is kept when one of its files holds a "...Threads" suite,
#     and so is every test folder a kept folder names in its DEPS (it shares
#     that folder's helpers);
#   - the group compiles the files with a "...Threads" suite and the files
#     without tests of its kept folders, and links the DEPS of the kept folders
#     (of any group) only.
# A test folder with thread tests therefore lists in its DEPS everything its
# thread tests and its helpers need. A group left without any thread test gets
# an empty unit, so its target still exists.

# Of a test folder's files, the ones this flavour compiles: those with a
# "...Threads" suite and those without any test (in their order). <threads_var>
# is set to whether any holds a "...Threads" suite.
function(zun_thread_test_split kept_var threads_var)
  set(kept "")
  set(any_threads FALSE)
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" tests REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    file(STRINGS "${source}" threads REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([A-Za-z0-9_]*Threads,")
    if(threads)
      set(any_threads TRUE)
    endif()
    if(threads OR NOT tests)
      list(APPEND kept "${source}")
    endif()
  endforeach()
  # A suite added to or removed from a file must re-run this choice.
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  set(${kept_var} "${kept}" PARENT_SCOPE)
  set(${threads_var} ${any_threads} PARENT_SCOPE)
endfunction()

# The files and the deps of one group in this flavour (see above). <all_names>
# is the list of every test folder's name, which DEPS may name.
function(zun_thread_test_folders sources_var deps_var group all_names)
  get_property(names GLOBAL PROPERTY ZUN_TEST_GROUP_NAMES_${group})
  set(kept_folders "")
  foreach(name IN LISTS names)
    get_property(folder_sources GLOBAL PROPERTY ZUN_TEST_FOLDER_SOURCES_${name})
    zun_thread_test_split(kept_${name} threads ${folder_sources})
    if(threads)
      list(APPEND kept_folders ${name})
    endif()
  endforeach()
  # The folders the kept ones name in their DEPS, and the ones those name.
  set(pending ${kept_folders})
  set(deps "")
  while(pending)
    list(POP_FRONT pending name)
    get_property(folder_deps GLOBAL PROPERTY ZUN_TEST_FOLDER_DEPS_${name})
    foreach(dep IN LISTS folder_deps)
      if(dep IN_LIST all_names)
        if(NOT dep IN_LIST kept_folders)
          list(APPEND kept_folders ${dep})
          list(APPEND pending ${dep})
        endif()
      else()
        list(APPEND deps ${dep})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES deps)
  set(kept "")
  foreach(name IN LISTS names)
    if(name IN_LIST kept_folders)
      list(APPEND kept ${kept_${name}})
    endif()
  endforeach()
  if(NOT kept)
    set(empty "${CMAKE_BINARY_DIR}/${group}_no_thread_tests.cpp")
    # Written once: rewriting it at each configure would rebuild the group.
    if(NOT EXISTS "${empty}")
      file(WRITE "${empty}" "// This group has no \"...Threads\" suites.\n")
    endif()
    set(kept "${empty}")
  endif()
  set(${sources_var} "${kept}" PARENT_SCOPE)
  set(${deps_var} "${deps}" PARENT_SCOPE)
endfunction()

# What each test target holds, for scripts/test-select (which picks the
# targets a test selection needs, so `scripts/test -R X` builds only those):
# <build>/zun_test_manifest.txt, one line per entry, tab-separated:
#   <target> sources <the test files it compiles, |-separated>
#   <target> test <the name of a test registered with add_test>
# written at the end of the configuration.
function(zun_test_manifest_add target kind data)
  set_property(GLOBAL APPEND PROPERTY ZUN_TEST_MANIFEST "${target}\t${kind}\t${data}")
endfunction()

function(zun_write_test_manifest)
  get_property(lines GLOBAL PROPERTY ZUN_TEST_MANIFEST)
  set(text "")
  foreach(line IN LISTS lines)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/zun_test_manifest.txt" "${text}")
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL zun_write_test_manifest)

# Called once, after every test folder was added: builds one executable per group
# (in the ThreadSanitizer flavour, `zun_thread_tests` builds them all).
function(zun_finish_tests)
  get_property(groups GLOBAL PROPERTY ZUN_TEST_GROUPS)
  if(ZUN_SANITIZE_THREAD)
    add_custom_target(zun_thread_tests)
  endif()
  set(all_names "")
  foreach(group IN LISTS groups)
    get_property(names GLOBAL PROPERTY ZUN_TEST_GROUP_NAMES_${group})
    list(APPEND all_names ${names})
  endforeach()
  foreach(group IN LISTS groups)
    get_property(sources GLOBAL PROPERTY ZUN_TEST_GROUP_SOURCES_${group})
    get_property(deps GLOBAL PROPERTY ZUN_TEST_GROUP_DEPS_${group})
    get_property(names GLOBAL PROPERTY ZUN_TEST_GROUP_NAMES_${group})
    list(REMOVE_DUPLICATES deps)
    # A test folder may name another test folder in DEPS when it shares that
    # folder's test helpers: of its own group, both are compiled into one
    # executable; of another group, only header-only helpers can be shared.
    list(REMOVE_ITEM deps ${all_names})
    if(ZUN_SANITIZE_THREAD)
      zun_thread_test_folders(sources deps ${group} "${all_names}")
    endif()
    add_executable(${group} ${sources})
    string(REPLACE ";" "|" manifest_sources "${sources}")
    zun_test_manifest_add(${group} sources "${manifest_sources}")
    if(ZUN_SANITIZE_THREAD)
      add_dependencies(zun_thread_tests ${group})
    endif()
    target_link_libraries(${group} PRIVATE zun_test_support ${deps} zun_warnings GTest::gmock)
    zun_speed_up(${group} TEST)
    # Every test is registered on its own (label "single": `ctest -R <regex>`
    # picks tests by name), and, outside the thread-check flavour, the
    # executable's tests once more in shards (label "shard") that fork each test
    # from one started process (tests/Support/TestMain.cpp): what scripts/test
    # runs when it is not given a selection. Run one label or the other. A
    # test's time-out (300 s) only catches hangs: the longest test, the app
    # host's whole tour, needs about 25 s on a quiet machine and several times
    # that on a loaded one.
    gtest_discover_tests(${group} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS single)
    if(NOT ZUN_SANITIZE_THREAD)
      list(LENGTH sources files)
      math(EXPR shards "(${files} + ${ZUN_TEST_FILES_PER_SHARD} - 1) / ${ZUN_TEST_FILES_PER_SHARD}")
      foreach(shard RANGE 1 ${shards})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${group}.shard${shard}of${shards}
                 COMMAND ${group} --zun_fork_each --zun_shard=${index}/${shards} --zun_timeout=300)
        set_tests_properties(${group}.shard${shard}of${shards} PROPERTIES LABELS shard TIMEOUT 3600)
      endforeach()
    endif()
    foreach(name IN LISTS names)
      if(NOT name STREQUAL group)
        add_custom_target(${name})
        add_dependencies(${name} ${group})
      endif()
    endforeach()
  endforeach()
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
# fuzz_<name>. The test build compiles the same file with its entry points
# renamed (zunFuzzReplay_<name>, zunFuzzReplayInit_<name>) into the object
# library fuzz_replay_<name>; zun_finish_fuzz_replay() then links every target
# into one executable, fuzz_replay, whose first argument names the target, and
# each target's corpus replay is the CTest test FuzzReplay.<name>, so a finding
# once fixed stays fixed without the engine. One executable instead of one per
# target: each sanitizer-flavour link of the libraries is tens of megabytes
# and seconds of linking.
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
    add_library(fuzz_replay_${name} OBJECT ${source})
    target_link_libraries(fuzz_replay_${name} PRIVATE ${ARG_DEPS} zun_warnings)
    target_include_directories(fuzz_replay_${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz")
    target_compile_definitions(fuzz_replay_${name} PRIVATE LLVMFuzzerTestOneInput=zunFuzzReplay_${name}
                                                           LLVMFuzzerInitialize=zunFuzzReplayInit_${name})
    set_property(GLOBAL APPEND PROPERTY ZUN_FUZZ_REPLAY_TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY ZUN_FUZZ_REPLAY_DEPS ${ARG_DEPS})
    add_test(NAME FuzzReplay.${name} COMMAND fuzz_replay ${name} "${corpus}")
    zun_test_manifest_add(fuzz_replay test FuzzReplay.${name})
    set_tests_properties(FuzzReplay.${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# The test build's one replay executable over every zun_fuzz_target() so far,
# with the table that finds a target's entry points by name.
function(zun_finish_fuzz_replay)
  get_property(names GLOBAL PROPERTY ZUN_FUZZ_REPLAY_TARGETS)
  get_property(deps GLOBAL PROPERTY ZUN_FUZZ_REPLAY_DEPS)
  list(REMOVE_DUPLICATES deps)
  set(declarations "")
  set(rows "")
  set(objects "")
  foreach(name IN LISTS names)
    string(APPEND declarations
           "extern \"C\" int zunFuzzReplay_${name}(const std::uint8_t*, std::size_t);\n"
           "extern \"C\" int zunFuzzReplayInit_${name}(int*, char***) __attribute__((weak));\n")
    string(APPEND rows "    {\"${name}\", zunFuzzReplay_${name}, zunFuzzReplayInit_${name}},\n")
    list(APPEND objects $<TARGET_OBJECTS:fuzz_replay_${name}>)
  endforeach()
  set(table "${CMAKE_CURRENT_BINARY_DIR}/FuzzReplayTargets.cpp")
  set(text "// Made by zun_finish_fuzz_replay() (cmake/ZunTargets.cmake).\n#include \"FuzzReplayTargets.h\"\n\n")
  string(APPEND text "${declarations}\nconst ZunFuzzReplayTarget zunFuzzReplayTargets[] = {\n${rows}};\n")
  string(APPEND text "const std::size_t zunFuzzReplayTargetCount = sizeof zunFuzzReplayTargets / sizeof zunFuzzReplayTargets[0];\n")
  file(CONFIGURE OUTPUT "${table}" CONTENT "${text}" @ONLY)
  add_executable(fuzz_replay "${PROJECT_SOURCE_DIR}/fuzz/replay/FuzzReplayMain.cpp" "${table}" ${objects})
  target_include_directories(fuzz_replay PRIVATE "${PROJECT_SOURCE_DIR}/fuzz/replay")
  target_link_libraries(fuzz_replay PRIVATE ${deps} zun_warnings)
endfunction()

# Compiler launcher, linker and warning/sanitizer flags shared by every target.
#
# ccache: precompiled headers are cached only with these sloppiness settings, and
# the base directory makes two checkouts of the tree share their cache entries
# (with -g ccache would also hash the working folder; NOHASHDIR stops that, at
# the cost of debug info naming the folder of whichever checkout compiled first).
# They are set here, on the launcher, so that a plain `cmake --build` (an IDE,
# a developer's own build directory) caches as well as scripts/build does.
# CCACHE_DISABLE=1 in the environment still turns the cache off.
option(ZUN_CCACHE_LAUNCHER "Compile through ccache when it is installed" ON)
find_program(ZUN_CCACHE ccache)
if(ZUN_CCACHE AND ZUN_CCACHE_LAUNCHER)
  set(zun_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      "CCACHE_NOHASHDIR=1"
      "${ZUN_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${zun_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${zun_launcher})
endif()

find_program(ZUN_MOLD mold)
if(ZUN_MOLD)
  add_link_options(-fuse-ld=mold)
  # Optimised builds put every unit's static initialiser in .text.startup (and
  # code GCC knows to be hot or unlikely in .text.hot / .text.unlikely); these
  # stay output sections of their own, as GNU ld's default script groups them.
  # mold would otherwise leave each initialiser beside its unit's code: the 267
  # initialisers of zun-app then touched 213 different 64 KB stretches of its
  # 23 MB of code before main, and the kernel maps a whole stretch around each
  # page touched (13 MB of the bare process's 42 MB; docs/app-host.md).
  add_link_options(-Wl,-z,keep-text-section-prefix)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

add_library(zun_warnings INTERFACE)
target_compile_options(zun_warnings INTERFACE -Wall -Wextra)

# Debug information of the checking flavours (sanitizers, thread checks): line
# tables only (-g1), which is all the sanitizers' reports need for file:line
# stacks; full -g costs about a fifth more compile time and twice the object
# size. -DZUN_DEBUG_INFO=-g for a debugger.
if(ZUN_SANITIZE OR ZUN_SANITIZE_THREAD)
  set(ZUN_DEBUG_INFO "-g1" CACHE STRING "Debug information of the sanitizer and thread-check flavours")
  set(CMAKE_C_FLAGS_DEBUG "${ZUN_DEBUG_INFO}")
  set(CMAKE_CXX_FLAGS_DEBUG "${ZUN_DEBUG_INFO}")
endif()

if(ZUN_SANITIZE AND ZUN_SANITIZE_THREAD)
  message(FATAL_ERROR "ZUN_SANITIZE and ZUN_SANITIZE_THREAD exclude each other")
endif()
if(ZUN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The optimisation level, with line tables and frame pointers so that the
  # sanitizers' reports keep their stacks. clang (what scripts/build checks
  # with): -O0; its -Og is -O1, which halves the test processes' CPU but more
  # than doubles the compile time of the instrumented code, and the build is
  # three quarters of a run. g++: -Og, which costs it 5-16 % over -O0 on the
  # heaviest files and nothing measurable over the whole build
  # (docs/build-speed.md).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(zun_sanitize_optimize "-O0")
  else()
    set(zun_sanitize_optimize "-Og")
  endif()
  set(ZUN_SANITIZE_OPTIMIZE "${zun_sanitize_optimize}" CACHE STRING "Optimisation level of the sanitizer (test) flavour")
  add_compile_options(${ZUN_SANITIZE_OPTIMIZE})
  # With the sanitizers' instrumentation, GCC 12's -Wmaybe-uninitialized reports
  # false positives inside libstdc++ (std::variant and shared_ptr moves). The
  # app flavour (-O2, no sanitizers) keeps the warning for our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT ZUN_SANITIZE_OPTIMIZE STREQUAL "-O0")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# Executables are linked at a fixed address (-no-pie), except in the thread-check
# and fuzzing flavours. As position-independent executables every pointer in
# their data is a relocation the loader applies at every start: the sanitizers'
# descriptors put about three million into a test executable (~70 MB of pages
# dirtied, and every test is a process of its own; docs/build-speed.md), and
# zun-app's vtables and tables carry 100,000 (a 2.4 MB table read and 0.8 MB
# dirtied at each launch; docs/app-host.md).
if(NOT ZUN_SANITIZE_THREAD AND NOT ZUN_FUZZ)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()

# The fuzzing build: every library is instrumented for libFuzzer's coverage
# and checked by ASan and UBSan; only the fuzz targets link the engine.
if(ZUN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZUN_FUZZ needs clang (scripts/fuzz configures it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer flavour (scripts/build tsan): runs the test suites named "...Threads".
if(ZUN_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Compiler launcher, linker and warning/sanitizer flags shared by every target.
find_program(ZUN_CCACHE ccache)
if(ZUN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZUN_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZUN_CCACHE})
endif()

find_program(ZUN_MOLD mold)
if(ZUN_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

add_library(zun_warnings INTERFACE)
target_compile_options(zun_warnings INTERFACE -Wall -Wextra)

if(ZUN_SANITIZE AND ZUN_SANITIZE_THREAD)
  message(FATAL_ERROR "ZUN_SANITIZE and ZUN_SANITIZE_THREAD exclude each other")
endif()
if(ZUN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer flavour (scripts/build tsan): runs the test suites named "...Threads".
if(ZUN_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

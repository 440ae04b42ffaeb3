# The factory-only classes cannot be made with std::make_shared outside their
# factories: FactoryOnly.cpp compiles as it stands and fails to compile for
# each bypass, with an access error (not some other error).
#   cmake -DCXX=<compiler> -DINCLUDES=<dirs> -DSOURCE=<FactoryOnly.cpp> -DCASES=<n> -P check.cmake
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags "-I${dir}")
endforeach()
execute_process(COMMAND "${CXX}" ${flags} "${SOURCE}" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the factories do not compile:\n${err}")
endif()
foreach(case RANGE 1 ${CASES})
  execute_process(COMMAND "${CXX}" ${flags} "-DZUN_BYPASS=${case}" "${SOURCE}" RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "bypass ${case} compiles: a factory-only class can be made without its factory")
  endif()
  if(NOT err MATCHES "(private|protected)")
    message(FATAL_ERROR "bypass ${case} fails for another reason than access:\n${err}")
  endif()
  message(STATUS "bypass ${case}: refused")
endforeach()

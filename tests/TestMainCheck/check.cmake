# Runs the check executable in --zun_fork_each mode and checks what it reports:
# cmake -DEXE=<path> -P check.cmake
execute_process(COMMAND "${EXE}" --zun_fork_each --zun_timeout=2 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected
  "[zun] 7 tests in their own processes (shard 0 of 1), 4 failed"
  "[zun] FAILED TestMainCheck.Fails: exit status 1"
  "[zun] FAILED TestMainCheck.LosesABlock: exit status 1"
  "was destroyed without being run"
  "[zun] FAILED TestMainCheck.Aborts: killed by signal 6"
  "[zun] FAILED TestMainCheck.Hangs: timed out after 2 s"
  # A failing test shows what it printed, up to an abort; a passing one shows one line.
  "[zun] TestMainCheck.Fails: exit status 1 printed:"
  "fails on purpose"
  "[ RUN      ] TestMainCheck.Aborts"
  "[zun] OK TestMainCheck.FirstLeavesStateBehind")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, expected 1\n${out}\n${err}")
endif()
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing: ${line}\n${out}\n${err}")
  endif()
endforeach()
string(FIND "${out}" "[ RUN      ] TestMainCheck.FirstLeavesStateBehind" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a passing test's output was shown\n${out}")
endif()
foreach(name FirstLeavesStateBehind SecondStartsFromAFreshState LosesABlockOnPurpose IsNotRun)
  string(FIND "${out}" "FAILED TestMainCheck.${name}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "TestMainCheck.${name} failed\n${out}\n${err}")
  endif()
endforeach()
# One shard of two runs every other test.
execute_process(COMMAND "${EXE}" --zun_fork_each --zun_shard=1/2 --zun_timeout=2 RESULT_VARIABLE status OUTPUT_VARIABLE out)
string(FIND "${out}" "[zun] 3 tests in their own processes (shard 1 of 2), 2 failed" at)
if(at EQUAL -1 OR NOT status EQUAL 1)
  message(FATAL_ERROR "shard 1 of 2: exit status ${status}\n${out}")
endif()

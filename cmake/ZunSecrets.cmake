# Built-in secrets (signing secrets, receivers' cipher keys) are settings, never
# literals in the sources. zun_masked_setting(<NAME> <default> <seed> <step>
# <description>) reads, in order, the cache variable <NAME>, the environment
# variable <NAME> at configure time, else <default>, and sets <NAME>_BYTES in
# the caller's scope to the text's bytes masked for a generated source: byte i
# is XORed with (seed + step * i) mod 256, which the generated source's reader
# undoes at run time. The text itself is never printed or written in clear.
function(zun_masked_setting name default seed step description)
  set(${name} "" CACHE STRING "${description}")
  if(NOT "${${name}}" STREQUAL "")
    set(text "${${name}}")
  elseif(NOT "$ENV{${name}}" STREQUAL "")
    set(text "$ENV{${name}}")
  else()
    set(text "${default}")
  endif()
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" length)
  set(bytes "")
  set(index 0)
  while(index LESS length)
    string(SUBSTRING "${hex}" ${index} 2 pair)
    math(EXPR byte "0x${pair} ^ ((${seed} + ${step} * (${index} / 2)) % 256)" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND bytes "${byte}, ")
    math(EXPR index "${index} + 2")
  endwhile()
  set(${name}_BYTES "${bytes}" PARENT_SCOPE)
endfunction()

# cmake -DBUILD_DIR=<build> -P QmlLintCheck.cmake
# Runs the brisvane_ui_qmllint target, counts its warnings by kind and fails when a kind that
# must not grow has more than its ceiling. Lower a ceiling whenever a change lowers its count.
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target brisvane_ui_qmllint
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(APPEND out "${err}")
# A semicolon would split a warning in two list items.
string(REPLACE ";" "," out "${out}")
string(REGEX MATCHALL "Warning: [^\n]*" warnings "${out}")

# Kind name, pattern of its message; the first that matches counts.
set(kinds
  missing-property "not found on type"
  unqualified "Unqualified access"
  missing-type "(not resolved|was not found|of property .* not found|No type found|Failed to import|is not a type)"
  other ".")
set(ceiling_missing-property 0)
set(ceiling_unqualified 107)
set(ceiling_missing-type 0)
set(forbidden missing-property unqualified missing-type)
foreach(name missing-property unqualified missing-type other)
  set(count_${name} 0)
endforeach()

foreach(w IN LISTS warnings)
  set(rest ${kinds})
  while(rest)
    list(POP_FRONT rest name pattern)
    if(w MATCHES "${pattern}")
      math(EXPR count_${name} "${count_${name}} + 1")
      list(APPEND found_${name} "${w}")
      break()
    endif()
  endwhile()
endforeach()

set(summary "")
set(rest ${kinds})
while(rest)
  list(POP_FRONT rest name pattern)
  string(APPEND summary "  ${name}: ${count_${name}}\n")
endwhile()
message("qmllint warnings by kind:\n${summary}")

foreach(name IN LISTS forbidden)
  if(count_${name} GREATER ceiling_${name})
    list(JOIN found_${name} "\n" text)
    message(FATAL_ERROR "qmllint: ${count_${name}} ${name} warnings, at most ${ceiling_${name}}:\n${text}")
  endif()
endforeach()
if(NOT warnings AND NOT rc EQUAL 0)
  message(FATAL_ERROR "qmllint did not run:\n${out}")
endif()

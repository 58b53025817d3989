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

# Kind name, pattern of its message, ceiling; the first pattern that matches counts. Every kind
# has a ceiling, so no kind of warning can grow unseen.
set(kinds
  missing-property "not found on type" 0
  unqualified "Unqualified access" 101
  missing-type "(not resolved|was not found|of property .* not found|No type found|Failed to import|is not a type)" 0
  # A typed property takes a typed value: an untyped one at the boundary shows up here.
  cannot-assign "Cannot assign" 0
  # An id inside a control's replaced content item.
  deferred "Cannot defer property assignment" 6
  # Qt.callLater, which qmllint cannot type.
  untyped-method "is a QJSValue property" 3
  # Qt5Compat's own missing type file, read when a view imports its effects.
  other "." 2)
set(rest ${kinds})
while(rest)
  list(POP_FRONT rest name pattern ceiling)
  set(count_${name} 0)
endwhile()

foreach(w IN LISTS warnings)
  set(rest ${kinds})
  while(rest)
    list(POP_FRONT rest name pattern ceiling)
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
  list(POP_FRONT rest name pattern ceiling)
  string(APPEND summary "  ${name}: ${count_${name}} (at most ${ceiling})\n")
endwhile()
message("qmllint warnings by kind:\n${summary}")

set(rest ${kinds})
while(rest)
  list(POP_FRONT rest name pattern ceiling)
  if(count_${name} GREATER ceiling)
    list(JOIN found_${name} "\n" text)
    message(FATAL_ERROR "qmllint: ${count_${name}} ${name} warnings, at most ${ceiling}:\n${text}")
  endif()
endwhile()
if(NOT warnings AND NOT rc EQUAL 0)
  message(FATAL_ERROR "qmllint did not run:\n${out}")
endif()

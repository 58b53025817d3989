# Helpers shared by every folder. Subsystem code includes headers as "core/BrisvaneCycle.h".
set(BRISVANE_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/Brisvane)

# brisvane_include_root(<root> <folder>): links every header of Brisvane/<folder> (not of its
# subfolders) into <root>/<folder>, so that <root> on an include path exposes "<folder>/X.h"
# and nothing else. A header added later reruns the configure step.
function(brisvane_include_root root folder)
  file(GLOB headers CONFIGURE_DEPENDS ${BRISVANE_SOURCE_ROOT}/${folder}/*.h)
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB stale ${root}/${folder}/*.h)
  foreach(link ${stale})
    get_filename_component(header ${link} NAME)
    if(NOT EXISTS ${BRISVANE_SOURCE_ROOT}/${folder}/${header})
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(header ${headers})
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${header_name} SYMBOLIC)
  endforeach()
endfunction()

# brisvane_subsystem(<name> [FOLDER f] SOURCES ... LIBS ...): the static library brisvane_<name>.
# Its include path holds only its own folder's headers (FOLDER, by default the calling folder
# relative to Brisvane/); what it links brings the rest, so an include of a folder it does not
# link fails to compile.
function(brisvane_subsystem name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${BRISVANE_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  brisvane_include_root(${root} ${ARG_FOLDER})
  add_library(brisvane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(brisvane_${name} PUBLIC ${root})
  target_link_libraries(brisvane_${name} PUBLIC ${ARG_LIBS})
endfunction()

# brisvane_ui_add(QML ... SOURCES ... LIBS ... RESOURCES ...): contributes views to the one
# QML module "Brisvane". QML paths are relative to the calling folder. SOURCES are the
# C++ types QML instantiates (QML_ELEMENT); they are compiled only into the module.
function(brisvane_ui_add)
  cmake_parse_arguments(ARG "" "" "QML;SOURCES;LIBS;RESOURCES" ${ARGN})
  foreach(f ${ARG_QML})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    set_property(GLOBAL APPEND PROPERTY BRISVANE_UI_QML ${rel})
  endforeach()
  foreach(f ${ARG_RESOURCES})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    set_property(GLOBAL APPEND PROPERTY BRISVANE_UI_RESOURCES ${rel})
  endforeach()
  foreach(f ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY BRISVANE_UI_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    # The module's own headers: by bare name (the type registration's way) and by path.
    if(f MATCHES "\\.h$")
      get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR}/${f} DIRECTORY)
      file(RELATIVE_PATH folder ${BRISVANE_SOURCE_ROOT} ${dir})
      brisvane_include_root(${PROJECT_BINARY_DIR}/include/ui ${folder})
      set_property(GLOBAL APPEND PROPERTY BRISVANE_UI_INCLUDES ${dir})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY BRISVANE_UI_LIBS ${ARG_LIBS})
endfunction()

# Qt Test without the QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR macros it defines per
# folder, which would keep test folders from sharing a precompiled header (QFINDTESTDATA, their
# only reader, is not used here). Tests and their support link this, never Qt6::Test.
add_library(brisvane_qttest INTERFACE)
target_link_libraries(brisvane_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
target_include_directories(brisvane_qttest SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(brisvane_qttest INTERFACE QT_TESTLIB_LIB)

# brisvane_add_test(<name> SOURCES ... LIBS ... [VIEWS] [APP] [TZ zone] [ENV k=v ...] [TIMEOUT s]
#                   [DEFINES d=v ...] [DEPENDS target ...] [PROGRAM program])
# One CTest test running one Qt Test class. The tests of a folder share one program,
# <folder>_tests, which links what all of them link and runs the class its first argument
# names (tests/support/TestMain.cpp); building one program per folder in place of one per test
# halves what the tests cost to build. DEFINES and DEPENDS therefore hold for the whole
# program; PROGRAM puts a test in another program of the folder (sources built again with
# other DEFINES). A source with a main of its own, or one that includes GLib before Qt (and so
# cannot take the registry through the precompiled header), makes a program of its own, <name>.
# VIEWS links the QML module and runs offscreen; APP runs the application's own executable.
# Each test has its own HOME and XDG folders under <build>/test-home/<name>, emptied as it
# starts. Without BRISVANE_BUILD_VIEWS, a VIEWS or APP test is neither built nor run.
function(brisvane_add_test name)
  cmake_parse_arguments(ARG "VIEWS;APP" "TZ;TIMEOUT;PROGRAM" "SOURCES;LIBS;ENV;DEFINES;DEPENDS" ${ARGN})
  if((ARG_VIEWS OR ARG_APP) AND NOT BRISVANE_BUILD_VIEWS)
    return()
  endif()
  set(class "")
  set(own_program OFF)
  foreach(source ${ARG_SOURCES})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    file(STRINGS ${source} glib REGEX "^#include <(libecal|libedataserver|glib)" LIMIT_COUNT 1)
    if(glib)
      set(own_program ON)
    endif()
    file(STRINGS ${source} macro REGEX "^[ \t]*QTEST_(GUILESS_|APPLESS_)?MAIN\\(")
    # A plugin import or a metatype declaration would be made twice in a batch of sources.
    file(STRINGS ${source} alone REGEX "^[ \t]*(Q_IMPORT_PLUGIN|Q_IMPORT_QML_PLUGIN|Q_DECLARE_METATYPE)\\(" LIMIT_COUNT 1)
    if(alone)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    if(macro MATCHES "QTEST_(GUILESS_|APPLESS_)?MAIN\\(([A-Za-z_0-9]+)\\)")
      set(class ${CMAKE_MATCH_2})
      set(macro_kind "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT class)
    set(own_program ON)
  endif()

  set(libs brisvane_qttest ${ARG_LIBS})
  if(ARG_VIEWS)
    list(APPEND libs brisvane_ui brisvane_uiplugin)
  endif()
  if(own_program)
    set(program ${name})
    add_executable(${program} ${ARG_SOURCES})
    target_link_libraries(${program} PRIVATE brisvane_test_home_at_start)
    set(command ${program})
  else()
    set(program ${ARG_PROGRAM})
    if(NOT program)
      get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
      set(program ${folder}_tests)
    endif()
    if(NOT TARGET ${program})
      set(classes ${CMAKE_CURRENT_BINARY_DIR}/${program}_classes.cpp)
      add_executable(${program} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp ${classes})
      set_source_files_properties(${classes} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
      # Its sources compile eight to a unit: where each test is small that costs a third of
      # the time. A source whose file-local names clash with another's in a unit is set
      # SKIP_UNITY_BUILD_INCLUSION in its folder. GCC takes a class of an included file for a
      # header's, whose anonymous-namespace members it would warn about.
      set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
      if(NOT BRISVANE_PCH)
        # With the precompiled header, the header comes in through it.
        target_compile_options(${program} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/TestRegistry.h)
      endif()
      set_property(GLOBAL APPEND PROPERTY BRISVANE_TEST_PROGRAMS ${program})
      set_property(GLOBAL PROPERTY BRISVANE_TEST_CLASSES_${program} "")
    endif()
    target_sources(${program} PRIVATE ${ARG_SOURCES})
    if(macro_kind STREQUAL "")
      # QTEST_MAIN's application follows the Qt modules this test's own libraries bring.
      set(defs "")
      foreach(lib ${libs})
        string(APPEND defs "$<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>;")
      endforeach()
      set_property(GLOBAL APPEND_STRING PROPERTY BRISVANE_TEST_CLASSES_${program}
        "    {\"${class}\", MainApplication::$<IF:$<IN_LIST:QT_WIDGETS_LIB,${defs}>,Widgets,$<IF:$<IN_LIST:QT_GUI_LIB,${defs}>,Gui,Core>>},\n")
    endif()
    set(command ${program} ${class})
  endif()
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${program} PRIVATE brisvane_test_home ${libs})
  target_compile_definitions(${program} PRIVATE
    BRISVANE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    BRISVANE_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # A macro two tests of one program define differently would hold for both.
  foreach(definition ${ARG_DEFINES})
    string(REGEX REPLACE "=.*" "" macro_name "${definition}")
    get_property(known GLOBAL PROPERTY BRISVANE_TEST_DEFINE_${program}_${macro_name} SET)
    get_property(value GLOBAL PROPERTY BRISVANE_TEST_DEFINE_${program}_${macro_name})
    if(known AND NOT value STREQUAL definition)
      message(FATAL_ERROR "${name}: ${macro_name} is defined otherwise for ${program}; give the test a PROGRAM of its own")
    endif()
    set_property(GLOBAL PROPERTY BRISVANE_TEST_DEFINE_${program}_${macro_name} "${definition}")
  endforeach()
  if(ARG_DEFINES)
    target_compile_definitions(${program} PRIVATE ${ARG_DEFINES})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${program} ${ARG_DEPENDS})
  endif()
  if(ARG_APP)
    add_dependencies(${program} brisvane)
  endif()
  set(env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LC_ALL=C.UTF-8 BRISVANE_TEST_NAME=${name} ${ARG_ENV})
  if(ARG_TZ)
    list(APPEND env TZ=${ARG_TZ})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Called once every test is defined: the table of the application QTEST_MAIN makes for each
# class of each test program.
function(brisvane_write_test_classes)
  get_property(programs GLOBAL PROPERTY BRISVANE_TEST_PROGRAMS)
  foreach(program ${programs})
    get_property(table GLOBAL PROPERTY BRISVANE_TEST_CLASSES_${program})
    get_target_property(binary_dir ${program} BINARY_DIR)
    file(GENERATE OUTPUT ${binary_dir}/${program}_classes.cpp CONTENT
"// Written by CMake (brisvane_add_test).
#include \"support/TestRegistry.h\"

namespace brisvane::test {

const MainApplicationOf mainApplications[] = {
${table}    {nullptr, MainApplication::Core},
};

} // namespace brisvane::test
" TARGET ${program})
  endforeach()
endfunction()

# brisvane_add_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program, not run by CTest.
function(brisvane_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt. A folder
# named in BRISVANE_LEFT_OUT adds no tests, and its libraries build only where a target
# that is built needs them.
set(BRISVANE_LEFT_OUT "" CACHE STRING
  "Subsystem folders left out of this build's tests (the sanitizer build leaves some)")
macro(brisvane_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      continue()
    endif()
    if(NOT _child IN_LIST BRISVANE_LEFT_OUT)
      add_subdirectory(${_child})
    elseif(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${PROJECT_SOURCE_DIR}/tests")
      add_subdirectory(${_child} EXCLUDE_FROM_ALL)
    endif()
  endforeach()
endmacro()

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

# brisvane_add_test(<name> SOURCES ... LIBS ... [VIEWS] [APP] [TZ zone] [ENV k=v ...] [TIMEOUT s])
# One QtTest executable run by CTest. VIEWS links the QML module and runs offscreen; APP runs
# the application's own executable. Each test has its own HOME and XDG folders under
# <build>/test-home/<name>, emptied as it starts. Without BRISVANE_BUILD_VIEWS, a VIEWS or APP
# test is defined but neither built nor run.
function(brisvane_add_test name)
  cmake_parse_arguments(ARG "VIEWS;APP" "TZ;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  set(drawn OFF)
  if(ARG_VIEWS OR ARG_APP)
    set(drawn ON)
  endif()
  if(drawn AND NOT BRISVANE_BUILD_VIEWS)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE brisvane_qttest brisvane_test_home ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    BRISVANE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    BRISVANE_BUILD_DIR="${PROJECT_BINARY_DIR}"
    BRISVANE_TEST_NAME="${name}")
  set(env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LC_ALL=C.UTF-8 ${ARG_ENV})
  if(ARG_TZ)
    list(APPEND env TZ=${ARG_TZ})
  endif()
  if(ARG_VIEWS)
    target_link_libraries(${name} PRIVATE brisvane_ui brisvane_uiplugin)
    target_compile_definitions(${name} PRIVATE BRISVANE_TEST_VIEWS=1)
  endif()
  if(ARG_APP)
    add_dependencies(${name} brisvane)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# brisvane_add_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program, not run by CTest.
function(brisvane_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
macro(brisvane_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

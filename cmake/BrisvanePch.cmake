# One precompiled header of Qt's, QCoro's and the standard library's headers, made once and
# reused by every C++ target: parsing them was most of each file's compile time.
# GCC checks each use: a target whose flags or macros differ quietly parses the headers
# itself, so a mismatch costs time, never correctness. clang (the fuzz build) refuses such a
# header with an error instead.
option(BRISVANE_PCH "Share one precompiled header of Qt and the standard library" ON)

# The folders the header's includes resolve in, for the target that makes it and for those
# that parse it themselves.
function(brisvane_pch_includes target)
  foreach(module Core Gui Qml Quick Test)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:QCoro6::Core,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# The header must be made and used with the same macros, and -pthread (which libecal and Qt
# Multimedia ask for) defines one: every target compiles with it.
if(BRISVANE_PCH)
  add_compile_options(-pthread)
  # CMake asks GCC to say when it parses the headers itself; with -Werror that would stop
  # the build for a target that merely misses the header's macros.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=invalid-pch)
  endif()
endif()

# brisvane_pch_donor(<name> [TESTS]): the target that makes the header, with the flags of the
# folder it is defined in; the targets of that folder and its subfolders reuse it. TESTS adds
# Qt Test, whose headers read QT_GUI_LIB and QT_NETWORK_LIB: the few tests without Qt GUI or
# Qt Network parse it themselves.
function(brisvane_pch_donor name)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT BRISVANE_PCH)
    return()
  endif()
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/Shared.cpp)
  set_property(DIRECTORY PROPERTY BRISVANE_PCH_DONOR ${name})
  # Every macro defined while the header is made must be defined alike where it is used, so
  # it sees the other modules' headers without taking their macros (QT_QUICK_LIB and the like).
  target_link_libraries(${name} PRIVATE Qt6::Core)
  if(ARG_TESTS)
    target_link_libraries(${name} PRIVATE Qt6::Gui Qt6::Network brisvane_qttest)
    set_target_properties(${name} PROPERTIES BRISVANE_PCH_LINKS brisvane_qttest)
    # The test programs' registry redefines Qt Test's main macros, right after Qt Test.
    target_precompile_headers(${name} PRIVATE <QTest> ${PROJECT_SOURCE_DIR}/tests/support/TestRegistry.h <QSignalSpy>)
  endif()
  brisvane_pch_includes(${name})
  # The headers most files here include, not whole modules: every file pays for loading
  # the header by its size.
  target_precompile_headers(${name} PRIVATE
    <algorithm> <array> <chrono> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QObject> <QString> <QStringList> <QList> <QHash> <QSet> <QMap> <QPointer> <QTimer> <QUrl>
    <QByteArray> <QDateTime> <QTimeZone> <QJsonObject> <QJsonArray> <QJsonDocument> <QLocale>
    <QVariant> <QFile> <QDir> <QCoreApplication> <QRectF> <QPointF> <QSizeF> <QUuid> <QFuture>
    <QCoro/QCoroTask>
    <QColor> <QImage> <QPainter> <QGuiApplication>
    <QQmlEngine> <QQmlComponent> <QtQml/qqmlregistration.h> <QQuickItem> <QQuickWindow>)
endfunction()

# Sources that include GLib before Qt (whose keywords are names in GLib) cannot have Qt's
# headers ahead of them.
function(brisvane_skip_pch_for_glib target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    if(EXISTS ${source})
      file(STRINGS ${source} glib REGEX "^#include <(libecal|libedataserver|glib)" LIMIT_COUNT 1)
      if(glib)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# Whether a target reaches Qt through what it links: Qt's usage brings -fPIC, which the header
# was made with, and a target without Qt has no use for it.
function(brisvane_links_qt target out)
  get_property(known GLOBAL PROPERTY BRISVANE_LINKS_QT_${target} SET)
  if(known)
    get_property(result GLOBAL PROPERTY BRISVANE_LINKS_QT_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result OFF)
  set_property(GLOBAL PROPERTY BRISVANE_LINKS_QT_${target} OFF)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR NOT libs)
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  foreach(lib ${libs})
    if(lib MATCHES "^Qt6::|^QCoro6::")
      set(result ON)
      break()
    endif()
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        brisvane_links_qt(${lib} via)
        if(via)
          set(result ON)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY BRISVANE_LINKS_QT_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(brisvane_share_pch_in dir donor)
  get_property(own DIRECTORY ${dir} PROPERTY BRISVANE_PCH_DONOR)
  if(own)
    set(donor ${own})
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  if(donor STREQUAL "NONE")
    set(targets "")
  endif()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target STREQUAL donor OR target MATCHES "_resources_[0-9]+$")
      continue()
    endif()
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    if(definitions AND "QT_NO_KEYWORDS" IN_LIST definitions)
      continue()
    endif()
    brisvane_links_qt(${target} qt)
    if(NOT qt)
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    # What the header holds of Qt Test may be emitted into any file that takes it.
    get_target_property(donor_links ${donor} BRISVANE_PCH_LINKS)
    if(donor_links)
      target_link_libraries(${target} PRIVATE ${donor_links})
    endif()
    brisvane_pch_includes(${target})
    brisvane_skip_pch_for_glib(${target})
    # A program's moc output is included by its own sources, which leaves this file empty:
    # loading the header would be its whole cost.
    if(type STREQUAL "EXECUTABLE")
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    brisvane_share_pch_in(${child} ${donor})
  endforeach()
endfunction()

# A folder whose targets take no header: its own small programs build under flags of their
# own (the fuzz harnesses), where clang would refuse the shared one.
function(brisvane_no_pch)
  set_property(DIRECTORY PROPERTY BRISVANE_PCH_DONOR NONE)
endfunction()

# Called once every target is defined.
function(brisvane_share_pch)
  if(BRISVANE_PCH)
    brisvane_share_pch_in(${PROJECT_SOURCE_DIR} "")
  endif()
endfunction()

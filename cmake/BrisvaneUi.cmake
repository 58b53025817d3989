# The one QML module "Brisvane": every view of every subsystem, collected by brisvane_ui_add.
get_property(_qml GLOBAL PROPERTY BRISVANE_UI_QML)
get_property(_sources GLOBAL PROPERTY BRISVANE_UI_SOURCES)
get_property(_includes GLOBAL PROPERTY BRISVANE_UI_INCLUDES)
get_property(_libs GLOBAL PROPERTY BRISVANE_UI_LIBS)
get_property(_resources GLOBAL PROPERTY BRISVANE_UI_RESOURCES)
list(REMOVE_DUPLICATES _includes)
list(REMOVE_DUPLICATES _libs)

qt_add_library(brisvane_ui STATIC)
qt_add_qml_module(brisvane_ui
  URI Brisvane
  VERSION 1.0
  # Our items derive from Qt Quick's; qmllint resolves their base types through this.
  DEPENDENCIES QtQuick
  RESOURCE_PREFIX /
  OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/Brisvane
  QML_FILES ${_qml}
  SOURCES ${_sources}
  RESOURCES ${_resources}
  NO_PLUGIN_OPTIONAL)
target_include_directories(brisvane_ui PUBLIC ${PROJECT_BINARY_DIR}/include/ui ${_includes})
target_link_libraries(brisvane_ui PUBLIC Qt6::Quick Qt6::QuickControls2 Qt6::Qml ${_libs})

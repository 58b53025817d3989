# The thin executable: main.cpp and the linked subsystems.
qt_add_executable(brisvane ${BRISVANE_SOURCE_ROOT}/app/main.cpp)
target_link_libraries(brisvane PRIVATE brisvane_ui brisvane_uiplugin brisvane_resources)
get_property(_app_libs GLOBAL PROPERTY BRISVANE_APP_LIBS)
target_link_libraries(brisvane PRIVATE ${_app_libs})
set_target_properties(brisvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
install(TARGETS brisvane RUNTIME DESTINATION bin)

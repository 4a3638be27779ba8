ourlette_add_test(models_records_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/records_test.cpp LIBRARIES ourlette_core)

ourlette_add_test(providers_lists_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/list_holders_test.cpp
                  LIBRARIES ourlette_fake_backend)
ourlette_add_test(providers_exit_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/exit_test.cpp
                  LIBRARIES ourlette_fake_backend)

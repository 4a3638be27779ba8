# Helpers for screen tests: typing text with key events and the shared screen scene. Kept apart from
# ourlette_test_support, which the core's tests link without any GUI.
add_library(ourlette_view_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/typing.cpp ${CMAKE_CURRENT_LIST_DIR}/typing.h
    ${CMAKE_CURRENT_LIST_DIR}/screen_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/screen_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/held_secret_store.h)
target_include_directories(ourlette_view_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ourlette_view_test_support
    PUBLIC ourlette_test_support ourlette_views Qt6::Widgets Qt6::Test ourlette_options)

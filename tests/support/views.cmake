# Helpers for screen tests: typing text with key events. Kept apart from ourlette_test_support, which the core's
# tests link without any GUI.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
add_library(ourlette_view_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/typing.cpp ${CMAKE_CURRENT_LIST_DIR}/typing.h)
target_include_directories(ourlette_view_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ourlette_view_test_support PUBLIC ourlette_test_support Qt6::Widgets Qt6::Test ourlette_options)

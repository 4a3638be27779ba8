foreach(family customer order finance catalogue)
    ourlette_add_test(services_${family}_test
                      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${family}_services_test.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/service_checks.h
                      LIBRARIES ourlette_fake_backend)
endforeach()

# The probes' targets, unless the benchmarks' own build has added them already.
if(NOT TARGET ourlette_startup_probe)
    include(${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt)
endif()

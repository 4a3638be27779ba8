# Included by bench/startup/run (CMAKE_PROJECT_INCLUDE) so that the probes build in a build of their own, whether
# or not the benchmarks are part of it: their targets are added once the whole project is read.
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL include [[${CMAKE_CURRENT_LIST_DIR}/targets.cmake]])")

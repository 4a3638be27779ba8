# The rule on the server's root address, over a table of addresses: cmake -P server_url_test.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ServerUrl.cmake)

set(accepted
    "http://127.0.0.1"
    "http://127.0.0.1/"
    "http://127.0.0.1:8765"
    "http://127.0.0.1:8765/"
    "http://127.255.255.254:80"
    "http://127.10.0.200"
    "http://localhost"
    "http://localhost:8765"
    "http://[::1]"
    "http://[::1]:8765/"
    "https://atelier.example"
    "https://atelier.example:8443/racine"
    "https://203.0.113.5")
set(refused
    "http://127.0.0.1.nip.io"
    "http://127.0.0.1.nip.io:8765"
    "http://localhost.evil.example"
    "http://localhost.evil.example:8765"
    "http://127.0.0.1@evil.example"
    "http://127.0.0.1:8765@evil.example"
    "http://evil.example#127.0.0.1"
    "http://evil.example/?127.0.0.1"
    "http://evil.example/http://127.0.0.1"
    "http://example.com"
    "http://10.0.0.1:8765"
    "http://128.0.0.1"
    "http://127.0.0.256"
    "http://127.0.0.09"
    "http://127.0.0.1/../evil"
    "http://[::2]"
    "http://[::1].evil.example"
    "http://localhost:8765/chemin"
    "ftp://127.0.0.1"
    "127.0.0.1:8765"
    "https://")

set(wrong "")
foreach(url IN LISTS accepted)
    ourlette_server_url_allowed("${url}" allowed)
    if(NOT allowed)
        string(APPEND wrong "\n  refused, should be accepted: ${url}")
    endif()
endforeach()
# An empty row cannot stand in a CMake list: the empty address is checked on its own.
foreach(url IN LISTS refused ITEMS "")
    ourlette_server_url_allowed("${url}" allowed)
    if(allowed)
        string(APPEND wrong "\n  accepted, should be refused: '${url}'")
    endif()
endforeach()
if(wrong)
    message(FATAL_ERROR "The server address rule is wrong:${wrong}")
endif()

# The server root address must be https, or plain http on a loopback host only.

# Sets `result` to TRUE when `url` is an address the application may be built with.
function(ourlette_server_url_allowed url result)
    set(allowed FALSE)
    # Each part of a loopback address is a number 0-255 written without a leading zero: anything else ("127.0.0.09",
    # "127.0.0.256") is not read as an address and goes to name resolution, which could answer with any host.
    set(part "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])")
    if(url MATCHES "^https://[^/]+")
        set(allowed TRUE)
    elseif(url MATCHES "^http://(127\\.${part}\\.${part}\\.${part}|localhost|\\[::1\\])(:[0-9]+)?/?$")
        set(allowed TRUE)
    endif()
    set(${result} ${allowed} PARENT_SCOPE)
endfunction()

function(ourlette_check_server_url url)
    ourlette_server_url_allowed("${url}" allowed)
    if(NOT allowed)
        message(FATAL_ERROR "OURLETTE_SERVER_URL must be an https address (plain http only on loopback): ${url}")
    endif()
endfunction()

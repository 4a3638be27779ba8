# Makes the throw-away certificate authority of the fake back-end and a server certificate for
# 127.0.0.1 / localhost signed by it, then writes them into a header as PEM text.
# Run with: cmake -DOPENSSL=<openssl> -DOUT_DIR=<dir> -P make_certs.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT OPENSSL OR NOT OUT_DIR)
    message(FATAL_ERROR "OPENSSL and OUT_DIR must be given")
endif()
file(MAKE_DIRECTORY "${OUT_DIR}")

function(run_openssl)
    execute_process(COMMAND "${OPENSSL}" ${ARGN}
                    WORKING_DIRECTORY "${OUT_DIR}"
                    RESULT_VARIABLE result
                    OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "openssl ${ARGN} failed: ${errors}")
    endif()
endfunction()

file(WRITE "${OUT_DIR}/server.ext"
     "basicConstraints=critical,CA:FALSE\n"
     "keyUsage=critical,digitalSignature,keyEncipherment\n"
     "extendedKeyUsage=serverAuth\n"
     "subjectAltName=IP:127.0.0.1,DNS:localhost\n")

run_openssl(req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
            -keyout ca.key -out ca.pem -subj "/O=Ourlette tests/CN=Ourlette throw-away test CA"
            -addext "basicConstraints=critical,CA:TRUE"
            -addext "keyUsage=critical,keyCertSign,cRLSign")
run_openssl(req -newkey rsa:2048 -nodes -sha256
            -keyout server.key -out server.csr -subj "/O=Ourlette tests/CN=127.0.0.1")
run_openssl(x509 -req -in server.csr -CA ca.pem -CAkey ca.key -set_serial 0x0123456789 -sha256 -days 825
            -extfile server.ext -out server.pem)

file(READ "${OUT_DIR}/ca.pem" ca_pem)
file(READ "${OUT_DIR}/server.pem" server_pem)
file(READ "${OUT_DIR}/server.key" server_key)
file(WRITE "${OUT_DIR}/fake_backend_certs.h.tmp"
     "// Generated at build time: throw-away test certificates, never used outside the tests.\n"
     "#pragma once\n\n"
     "namespace fakebackend::certs {\n"
     "inline constexpr char caPem[] = R\"pem(${ca_pem})pem\";\n"
     "inline constexpr char serverPem[] = R\"pem(${server_pem})pem\";\n"
     "inline constexpr char serverKeyPem[] = R\"pem(${server_key})pem\";\n"
     "} // namespace fakebackend::certs\n")
file(RENAME "${OUT_DIR}/fake_backend_certs.h.tmp" "${OUT_DIR}/fake_backend_certs.h")

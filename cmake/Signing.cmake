# Optional Authenticode signing with osslsigncode.
#
# Cache variables (all empty by default; empty means no signing and a build
# exactly as without this file):
#   NORVANE_SIGN_PKCS12         a PKCS#12 file holding the certificate and key
#   NORVANE_SIGN_CERT           or a certificate (PEM or DER, the chain may
#   NORVANE_SIGN_KEY              follow in the PEM) and its private key
#   NORVANE_SIGN_PASSWORD_FILE  a file whose first line is the password of the
#                               PKCS#12 file or of the key; the password itself
#                               never goes on a command line or into the cache
#   NORVANE_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server; empty signs
#                               without a counter-signature, offline
#
# norvane_add_signed_copy(TARGET OUTPUT) signs the linked TARGET into the
# file OUTPUT after every link, as part of the default build. TARGET's own
# file stays unsigned, so it stays reproducible. tools/sign-file.sh checks
# that the certificate and key can be read and belong together, and stops the
# build with a message that names the variable when they cannot.

set(NORVANE_SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file with the code-signing certificate and key (empty: no signing)")
set(NORVANE_SIGN_CERT "" CACHE FILEPATH "code-signing certificate, PEM or DER (with NORVANE_SIGN_KEY; empty: no signing)")
set(NORVANE_SIGN_KEY "" CACHE FILEPATH "private key of NORVANE_SIGN_CERT, PEM or DER")
set(NORVANE_SIGN_PASSWORD_FILE "" CACHE FILEPATH "file whose first line is the password of the PKCS#12 file or the key (empty: none)")
set(NORVANE_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server URL (empty: no time stamp, the build stays offline)")

set(NORVANE_SIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../tools/sign-file.sh)
set(NORVANE_SIGNING OFF)
if(NORVANE_SIGN_PKCS12 OR NORVANE_SIGN_CERT OR NORVANE_SIGN_KEY)
  set(NORVANE_SIGNING ON)
  if(NORVANE_SIGN_PKCS12 AND (NORVANE_SIGN_CERT OR NORVANE_SIGN_KEY))
    message(FATAL_ERROR "Signing: set either NORVANE_SIGN_PKCS12 or NORVANE_SIGN_CERT with NORVANE_SIGN_KEY, not both")
  endif()
  if(NOT NORVANE_SIGN_PKCS12 AND NOT (NORVANE_SIGN_CERT AND NORVANE_SIGN_KEY))
    message(FATAL_ERROR "Signing: NORVANE_SIGN_CERT and NORVANE_SIGN_KEY go together; one of them is empty")
  endif()
  foreach(variable NORVANE_SIGN_PKCS12 NORVANE_SIGN_CERT NORVANE_SIGN_KEY NORVANE_SIGN_PASSWORD_FILE)
    if(${variable} AND (NOT EXISTS "${${variable}}" OR IS_DIRECTORY "${${variable}}"))
      message(FATAL_ERROR "Signing: ${variable} names no readable file: ${${variable}}")
    endif()
  endforeach()
  find_program(NORVANE_OSSLSIGNCODE osslsigncode REQUIRED)
  find_program(NORVANE_OPENSSL openssl REQUIRED)
endif()

function(norvane_add_signed_copy target output)
  if(NOT NORVANE_SIGNING)
    return()
  endif()
  set(arguments --osslsigncode ${NORVANE_OSSLSIGNCODE} --openssl ${NORVANE_OPENSSL})
  set(inputs)
  if(NORVANE_SIGN_PKCS12)
    list(APPEND arguments --pkcs12 ${NORVANE_SIGN_PKCS12})
    list(APPEND inputs ${NORVANE_SIGN_PKCS12})
  else()
    list(APPEND arguments --cert ${NORVANE_SIGN_CERT} --key ${NORVANE_SIGN_KEY})
    list(APPEND inputs ${NORVANE_SIGN_CERT} ${NORVANE_SIGN_KEY})
  endif()
  if(NORVANE_SIGN_PASSWORD_FILE)
    list(APPEND arguments --password-file ${NORVANE_SIGN_PASSWORD_FILE})
    list(APPEND inputs ${NORVANE_SIGN_PASSWORD_FILE})
  endif()
  if(NORVANE_SIGN_TIMESTAMP_URL)
    list(APPEND arguments --timestamp-url ${NORVANE_SIGN_TIMESTAMP_URL})
  endif()
  get_filename_component(name ${output} NAME)
  add_custom_command(OUTPUT ${output}
    COMMAND bash ${NORVANE_SIGN_SCRIPT} ${arguments}
      --in $<TARGET_FILE:${target}> --out ${output}
    DEPENDS ${target} $<TARGET_FILE:${target}> ${inputs} ${NORVANE_SIGN_SCRIPT}
    COMMENT "Signing ${name}"
    VERBATIM)
  add_custom_target(${target}_signed ALL DEPENDS ${output})
endfunction()

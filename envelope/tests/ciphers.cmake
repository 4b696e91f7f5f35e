# Tests of the cipher algorithms. The published vectors and the key-length
# rules run in every tree (under Wine in the Windows ones); the comparisons
# with independent libraries need libgcrypt and Crypto++ and run natively.
set(_stp_cipher_tests ${CMAKE_CURRENT_LIST_DIR})

stp_add_gtest(NAME cipher_vectors_test
              SOURCES ${_stp_cipher_tests}/cipher_vectors_test.cpp
              LIBS stp_envelope)
stp_add_gtest(NAME cipher_rules_test
              SOURCES ${_stp_cipher_tests}/cipher_rules_test.cpp
              LIBS stp_envelope)

if(NOT WIN32)
  stp_add_gtest(NAME cipher_diff_test
                SOURCES ${_stp_cipher_tests}/cipher_diff_test.cpp
                LIBS stp_envelope gcrypt cryptopp
                NATIVE_ONLY)
endif()

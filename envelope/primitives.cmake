# The cipher algorithms of the catalogue, one per file: the eight block
# ciphers behind TBlockCipher and RC4 behind TCipher. Paths are relative to
# envelope/; the envelope library lists ${STP_CIPHER_SOURCES}.
set(STP_CIPHER_SOURCES
  blowfish.cpp
  cast128.cpp
  cast256.cpp
  cast_sboxes.cpp
  des.cpp
  idea.cpp
  rc4.cpp
  rijndael.cpp
  twofish.cpp
)

# cmake -DOUT=DIR -P make_large_payload.cmake: a payload that takes a while
# to unpack, for watching the progress bar: Tavorin.exe and 24 files of
# 8 MB each. Each is one 16 KB block of fixed pseudo-random text repeated,
# so the package stays small.
string(RANDOM LENGTH 16384 RANDOM_SEED 146 block)
string(REPEAT "${block}" 512 data)
file(MAKE_DIRECTORY ${OUT}/Data)
foreach(i RANGE 1 24)
  file(WRITE ${OUT}/Data/part${i}.dat "${data}")
endforeach()
file(COPY ${TAVORIN} DESTINATION ${OUT})

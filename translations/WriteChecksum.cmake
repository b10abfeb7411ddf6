# cmake -DFILE=<file> -P WriteChecksum.cmake: writes the SHA-256 sum of the
# file, in hex and with a newline, to <file>.sha256.
file(SHA256 ${FILE} sum)
file(WRITE ${FILE}.sha256 "${sum}\n")

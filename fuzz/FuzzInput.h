#ifndef FUZZINPUT_H
#define FUZZINPUT_H

#include <QString>

#include <cstddef>
#include <cstdint>

// The readers under test take file names, so every input goes through one
// file per process, rewritten for each input.
QString writeFuzzInput(const char* suffix, const uint8_t* data, size_t size);

// Ends the process the way a sanitizer report does, so that libFuzzer keeps
// the input: for a broken promise of an interface, which no sanitizer sees.
[[noreturn]] void fuzzViolation(const char* what);

#endif // FUZZINPUT_H

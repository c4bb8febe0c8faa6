#pragma once
#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one aborts, so both the fuzzer
// and the corpus replay report it as a crash with the input that caused it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

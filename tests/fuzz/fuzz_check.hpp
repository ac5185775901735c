/*
 * Gives the fuzz targets an assertion that does not depend on NDEBUG, so it also holds in release
 * builds. It prints the condition's source text and place before aborting.
 */
#pragma once
// A property violated under the fuzzer: abort so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

// The do/while wrapper makes the macro a single statement, usable in an unbraced if.
#define KELTO_FUZZ_CHECK(condition)                                                             \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

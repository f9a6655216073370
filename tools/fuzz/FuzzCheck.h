#pragma once

// A failed property aborts the run, so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

inline void fuzzCheckAt(bool condition, const char *target, int line)
{
    if (!condition) {
        std::fprintf(stderr, "%s: check at line %d failed\n", target, line);
        std::abort();
    }
}
#define FUZZ_CHECK(condition) fuzzCheckAt((condition), __FILE__, __LINE__)

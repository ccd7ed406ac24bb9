#ifndef FUZZCHECK_H
#define FUZZCHECK_H

// What the fuzz targets share: a broken rule aborts, so that libFuzzer keeps
// the input that broke it and names the rule.

#include <cstdio>
#include <cstdlib>

// Stops the run with `what` when `holds` is false.
inline void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

#endif // FUZZCHECK_H

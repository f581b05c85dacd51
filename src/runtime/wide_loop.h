// Marks a hot loop to be made twice on x86-64 Linux with GCC, for AVX2 and for the baseline;
// the machine picks at load time. Neither version contracts into fused multiply-adds, so both
// give the same results to the last bit.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define PEL_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define PEL_WIDE_LOOP
#endif

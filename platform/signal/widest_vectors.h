// Marks a sample loop to be compiled twice, for AVX2 and for the baseline processor, the copy
// chosen when the program starts by what the machine has. AVX2 alone brings no fused
// multiply-adds, so both copies do the same plain IEEE additions, products and square roots and
// every machine gets the same bits.
//
// WIDEST_VECTORS_AVX512 adds an AVX-512 copy. AVX-512 does bring fused multiply-adds, so it is
// only for files compiled with -ffp-contract=off, where every product is still rounded on its
// own.
//
// Under ThreadSanitizer the loops are compiled once: the chooser runs while the program is being
// loaded, before the sanitizer's run time is there to count its calls.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define WIDEST_VECTORS
#define WIDEST_VECTORS_AVX512
#else
#define WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#define WIDEST_VECTORS_AVX512 __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

// Marks a sample loop to be compiled twice, for AVX2 and for the baseline processor, the copy
// chosen when the program starts by what the machine has. AVX2 alone brings no fused
// multiply-adds, so both copies do the same plain IEEE additions, products and square roots and
// every machine gets the same bits.
//
// Under ThreadSanitizer the loops are compiled once: the chooser runs while the program is being
// loaded, before the sanitizer's run time is there to count its calls.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define WIDEST_VECTORS
#else
#define WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#endif

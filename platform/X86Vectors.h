#pragma once
// Whether this build can reach the x86 vector instructions through the compiler's intrinsics.
// The loops that use them still ask the processor at run time which ones it has.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMORA_X86_VECTORS 1
#else
#define LUMORA_X86_VECTORS 0
#endif

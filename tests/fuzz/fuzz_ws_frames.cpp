/*
 * Hands each fuzzer input to the harness, then returns zero.
 */
#include "ws_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzws::run_or_abort(data, size);
    return 0;
}

/*
 * Runs each fuzzer input against a hosting discovery node, aborting on errors.
 */
#include "discovery_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdisc::run_or_abort(true, data, size);
    return 0;
}

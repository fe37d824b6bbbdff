/*
 * Feeds each fuzzer input to the remote-call harness and returns zero.
 */
#include "rpc_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrpc::run_one(data, size);
    return 0;
}

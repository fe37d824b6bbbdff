/*
 * The message is printed with an explicit length, since a string_view need not be null-terminated.
 */
#include "engine/core/log.h"

#include <errno.h>

#include <cstdio>

namespace tob {

void warn(std::string_view message) {
    std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(message.size()),
                 message.data());
}

}  // namespace tob

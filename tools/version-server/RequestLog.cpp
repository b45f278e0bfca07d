/*
 * Prints each request under one lock, passing lengths because a string_view need not end in a
 * null.
 */
#include "tools/version-server/RequestLog.h"

void RequestLog::Record(std::string_view method, std::string_view target) {
    const std::lock_guard lock(mutex_);
    std::fprintf(out_, "%.*s %.*s\n", static_cast<int>(method.size()), method.data(),
                 static_cast<int>(target.size()), target.data());
    std::fflush(out_);
}

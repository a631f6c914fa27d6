#include "document/code_attempts.h"

#include <algorithm>

namespace {

// The wait after the n-th wrong code in a row: none for the free tries, then
// kFirstWait doubled for every code after the first that earned one.
int64_t WaitAfter(int32_t wrongCodes)
{
    if (wrongCodes < CodeAttempts::kFreeTries)
        return 0;
    int64_t wait = CodeAttempts::kFirstWait;
    for (int32_t n = CodeAttempts::kFreeTries; n < wrongCodes && wait < CodeAttempts::kLongestWait; ++n)
        wait *= 2;
    return std::min(wait, CodeAttempts::kLongestWait);
}

} // namespace

void CodeAttempts::restore(int32_t wrongCodes, int64_t waitUntil, int64_t now)
{
    wrongCodes_ = std::max(wrongCodes, 0);
    waitUntil_ = std::max(waitUntil, int64_t{0});
    lastNow_ = now;
    follow(now);
}

void CodeAttempts::follow(int64_t now)
{
    if (waitUntil_ == 0) {
        lastNow_ = now;
        return;
    }
    if (now < lastNow_)
        waitUntil_ -= std::min(lastNow_ - now, waitUntil_ - 1);
    lastNow_ = now;
    waitUntil_ = std::min(waitUntil_, now + kLongestWait);
}

int64_t CodeAttempts::secondsLeft(int64_t now)
{
    follow(now);
    return waitUntil_ > now ? waitUntil_ - now : 0;
}

void CodeAttempts::wrongCode(int64_t now)
{
    follow(now);
    if (wrongCodes_ < 1000)
        ++wrongCodes_;
    const int64_t wait = WaitAfter(wrongCodes_);
    if (wait > 0)
        waitUntil_ = now + wait;
}

void CodeAttempts::rightCode()
{
    wrongCodes_ = 0;
    waitUntil_ = 0;
}

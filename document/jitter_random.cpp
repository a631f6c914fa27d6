#include "document/jitter_random.h"

void JitterRandom::seed(uint32_t value)
{
    // A seed of 0 would leave every word 0.
    int32_t word = value == 0 ? 1 : static_cast<int32_t>(value);
    state_[0] = static_cast<uint32_t>(word);
    for (int32_t i = 1; i < kWords; ++i) {
        // 16807 * word mod (2^31 - 1) without overflow (Schrage's method):
        // 2^31 - 1 = 127773 * 16807 + 2836.
        const int32_t high = word / 127773;
        const int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        state_[i] = static_cast<uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    for (int32_t i = 0; i < 10 * kWords; ++i)
        next();
}

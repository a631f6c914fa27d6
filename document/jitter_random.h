#pragma once

// The random source of the strokes' jitter and of the eraser button's wiggle:
// one sequence for both, drawn in the order they ask. It gives exactly the
// numbers of the GNU C library's rand() after srand(seed), on every backend:
// the web page draws what the desktop draws, and without the C library's
// lock a number costs a few additions.
//
// The generator is the library's default one (its "type 3"): 31 words of
// state, filled from the seed by the minimal standard generator
// (16807 * r mod 2^31 - 1), then each new word is the sum, modulo 2^32, of
// the words 31 and 3 places back. The first 310 words are thrown away; a
// number is a word shifted right by one, 0 ..  2^31 - 1.

#include <cstdint>

class JitterRandom {
public:
    static constexpr int32_t kMax = 0x7FFFFFFF;

    // Seeded as the C library is before any srand: with 1.
    JitterRandom() { seed(1); }
    explicit JitterRandom(uint32_t value) { seed(value); }

    // The sequence starts again, as srand(value) starts rand's.
    void seed(uint32_t value);

    // The next number, 0 .. kMax.
    int next()
    {
        // The places read before the word is stored, which could otherwise
        // be taken to overwrite them.
        const int32_t front = front_, rear = rear_;
        const uint32_t word = state_[front] + state_[rear];
        state_[front] = word;
        front_ = front == kWords - 1 ? 0 : front + 1;
        rear_ = rear == kWords - 1 ? 0 : rear + 1;
        return static_cast<int>(word >> 1);
    }

private:
    static constexpr int32_t kWords = 31;
    // The distance between the two words each new word is made of.
    static constexpr int32_t kSeparation = 3;

    uint32_t state_[kWords] = {};
    // The word that becomes the next one, and the word added to it.
    int32_t front_ = kSeparation;
    int32_t rear_ = 0;
};

// The named random draws of the boards and the hidden-object code, each written once over the engine's one
// seeded source (a draw kept to 0 .. 32767, so seeded runs give the same boards everywhere).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Tovik {

// (k mod 10000) / 10000 in single precision, k one fresh draw.
float BoardRandomFraction();

// An index into count entries (count times a fresh fraction, kept below count); 0 when there are none.
int BoardRandomIndex(int count);

// A fresh draw (0 .. 32767) modulo count; 0 when count is 0 or less.
int BoardRandomRemainder(int count);

// The pair-swap shuffle over count entries: while two or more are left, one of the first n - 1 of the n
// left is drawn ((n - 1) k / 10000), then one of the first n - 2 of the rest, both leave the list and
// swap(first, second) is called with their indices into the original order.
template <class Swap> void PairSwapShuffle(size_t count, Swap&& swap);

// The forward Fisher-Yates shuffle: for i from 1 up, entry i swaps with entry draw(i + 1), a draw of
// 0 .. i. The draw is BoardRandomIndex unless the caller brings its own source (the hint search does).
template <class T, class Draw> void FisherYatesShuffle(std::vector<T>& list, Draw&& draw)
{
    for (size_t i = 1; i < list.size(); ++i) {
        size_t j = size_t(draw(int(i + 1)));
        if (j > i)
            j = i;
        std::swap(list[i], list[j]);
    }
}
template <class T> void FisherYatesShuffle(std::vector<T>& list)
{
    FisherYatesShuffle(list, &BoardRandomIndex);
}

// One draw of the pair-swap shuffle: an index below count, count times k / 10000 as one product.
size_t PairSwapDraw(size_t count);

template <class Swap> void PairSwapShuffle(size_t count, Swap&& swap)
{
    std::vector<size_t> left(count);
    for (size_t i = 0; i < count; ++i)
        left[i] = i;
    while (left.size() >= 2) {
        const size_t n = left.size();
        const size_t a = PairSwapDraw(n - 1);
        const size_t first = left[a];
        left.erase(left.begin() + long(a));
        const size_t b = PairSwapDraw(n - 2);
        const size_t second = left[b];
        left.erase(left.begin() + long(b));
        swap(first, second);
    }
}

} // namespace Tovik

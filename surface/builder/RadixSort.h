#ifndef RADIXSORT_H
#define RADIXSORT_H

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Sorts `count` values of `from` into `to` by the lowest `digits` digits of
// DigitBits bits of keyOf(value), lowest digit first, stable: one pass
// counting every digit, then one scattering pass a digit, the first straight
// out of `from`. A digit in which all keys agree costs no pass. `from` may be
// `to`; otherwise `from` is left as it was.
template <int DigitBits, typename T, typename KeyOf>
void radixSort(const T* from, T* to, size_t count, int digits, KeyOf keyOf)
{
    constexpr size_t kDigitValues = size_t(1) << DigitBits;
    const auto digitOf = [&keyOf](const T& value, int digit) {
        return size_t((quint64(keyOf(value)) >> (digit * DigitBits)) & (kDigitValues - 1));
    };

    std::vector<std::array<size_t, kDigitValues>> starts(size_t(std::max(digits, 0)), std::array<size_t, kDigitValues>{});
    for (const T* value = from; value != from + count; ++value) {
        for (int digit = 0; digit < digits; ++digit) {
            ++starts[size_t(digit)][digitOf(*value, digit)];
        }
    }
    std::vector<int> passes;
    for (int digit = 0; digit < digits; ++digit) {
        if (count > 0 && starts[size_t(digit)][digitOf(from[0], digit)] != count) {
            passes.push_back(digit);
        }
    }

    // The passes alternate between `to` and a scratch array so that the last
    // one fills `to`; sorting in place with an odd number of passes ends in
    // the scratch array and copies back.
    const bool inPlace = from == to;
    const bool copyBack = inPlace && passes.size() % 2 == 1;
    const bool needsScratch = passes.size() > 1 || copyBack;
    const std::unique_ptr<T[]> scratch(needsScratch ? new T[count] : nullptr);
    T* target = to;
    T* other = scratch.get();
    if (passes.size() % 2 == 0 || copyBack) {
        std::swap(target, other);
    }
    for (const int digit : passes) {
        size_t start = 0;
        for (size_t& bucket : starts[size_t(digit)]) {
            start += std::exchange(bucket, start);
        }
        for (const T* value = from; value != from + count; ++value) {
            target[starts[size_t(digit)][digitOf(*value, digit)]++] = *value;
        }
        from = target;
        std::swap(target, other);
    }
    if (from != to) {
        std::copy(from, from + count, to);
    }
}

#endif // RADIXSORT_H

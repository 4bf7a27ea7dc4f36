#pragma once
// Whole-number division rounded half away from zero, wide enough for a
// product of two decimals in millionths: the one rounding rule of money.

namespace tender {

// n / d rounded half away from zero (d > 0).
constexpr __int128 roundedQuotient(__int128 n, __int128 d)
{
    const __int128 q = n / d;
    const __int128 r = n % d;
    if (r == 0)
        return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace tender

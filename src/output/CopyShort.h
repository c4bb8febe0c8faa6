#pragma once

#include <cstddef>
#include <cstring>

// Copies n bytes, n small most of the time (a cell's text): the copies of
// a fixed size the compiler makes into moves, overlapping where n is not a
// power of two; only the n bytes are read and written.
inline void CopyShort(char *to, const char *from, std::size_t n)
{
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

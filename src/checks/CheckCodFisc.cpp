#include "checks/CheckCodFisc.h"

namespace {

// Index of a character in 0..9 A..Z (digits 0..9, letters 10..35); -1 for
// anything else.
int indexOf36(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return -1;
}

// Values of the characters in odd positions (1st, 3rd ... 15th), indexed as by
// indexOf36. Digits share the value of the letter in the same place: 0 with A,
// 1 with B ... 9 with J.
constexpr int kOdd[36] = {
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21,                      // 0..9
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21,                      // A..J
    2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23 // K..Z
};

// Values in even positions (2nd ... 14th): a digit counts its own value, a
// letter its place in the alphabet from 0.
constexpr int evenValue(int index) { return index < 10 ? index : index - 10; }

} // namespace

bool CheckCodFisc(const QString &code)
{
    if (code.size() != 16)
        return false;
    int index[16];
    for (int i = 0; i < 16; ++i) {
        index[i] = indexOf36(code.at(i));
        if (index[i] < 0)
            return false;
    }
    int sum = 0;
    for (int i = 0; i < 15; ++i) // i is 0-based: even i is an odd position
        sum += (i % 2 == 0) ? kOdd[index[i]] : evenValue(index[i]);
    return code.at(15) == QChar(char16_t(u'A' + sum % 26));
}

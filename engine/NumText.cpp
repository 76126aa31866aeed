// Numbers as text in the "C" locale.
#include "engine/NumText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

// Made once, on the first call, and the same object is handed back on every later call; it is
// never freed.
locale_t NumTextCLocale() {
    static locale_t s_c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return s_c;
}

namespace {

int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Any character that is not a hex digit counts as 0 but still takes a digit place, so "1G"
    // reads as 0x10.
    return 0;
}

// A double out of float range would be undefined behaviour to convert; IEEE gives infinity.
float NarrowToFloat(double d) {
    // Infinities and NaN fail the isfinite test and go to the cast unchanged; a finite 1e39
    // becomes +infinity.
    if (std::isfinite(d) && std::fabs(d) > (double)FLT_MAX) return d > 0 ? INFINITY : -INFINITY;
    return (float)d;
}

} // namespace

int HexToInt(const char* text) {
    if (!text) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // The three skips are independent: "0X1f" skips the '0' and then the 'X', and "x5" skips only
    // the 'x'.
    if (*p == '0') ++p;
    if (*p == 'x') ++p;
    if (*p == 'X') ++p;
    uint32_t value = 0;
    for (; *p; ++p) {
        if (*p & 0x80) return 0;
        // Each digit shifts the value left by four, so digits past eight drop the first ones:
        // "123456789" gives 0x23456789.
        value = (value << 4) | (uint32_t)HexDigit(*p);
    }
    return (int)value;
}

bool TextToBool(const char* text) {
    const char c = text ? text[0] : 0;
    return !(c == '0' || c == 'f' || c == 'F');
}

int DecToInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate in 64 bits and stop growing once past the 32-bit range: no overflow anywhere.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= (int64_t)INT32_MAX + 1) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return (int)value;
}

float TextToFloat(const char* text) {
    if (!text) return 0.0f;
    return NarrowToFloat(strtod_l(text, nullptr, NumTextCLocale()));
}

char* StrTrimZeros(char* text) {
    if (!text || !std::strchr(text, '.')) return text;
    size_t len = std::strlen(text);
    // Stops when the zero follows the point, so "2.000000" keeps "2.0".
    while (len >= 2 && text[len - 1] == '0' && text[len - 2] != '.')
        text[--len] = 0;
    return text;
}

namespace {
int FormatFixed(float value, char* out, size_t outSize, bool trim) {
    if (!out || outSize == 0) return 0;
    // "%f" of the widest double is about 320 characters.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, (double)value, std::chars_format::fixed, 6);
    *r.ptr = 0;
    if (trim) StrTrimZeros(buf);
    size_t len = std::strlen(buf);
    // Longer text is cut to outSize - 1 characters, and the terminator still fits.
    if (len >= outSize) len = outSize - 1;
    std::memcpy(out, buf, len);
    out[len] = 0;
    return (int)len;
}
} // namespace

int FloatToTextF(float value, char* out, size_t outSize) {
    return FormatFixed(value, out, outSize, false);
}

int FloatToText(float value, char* out, size_t outSize) {
    return FormatFixed(value, out, outSize, true);
}

// Bit routines of the helper library on 32-bit values, bits numbered from 0.
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <bit>

namespace {

// Checked by SETBIT, CLEARBIT and EXAMINEBIT before mask(), because shifting a 32-bit value by 32
// or more, or by a negative count, is undefined in C++.
bool validBit(int32_t bit)
{
    return bit >= 0 && bit <= 31;
}

// The caller must pass a bit in 0..31; the shift is on an unsigned 1, so bit 31 gives 0x80000000
// without signed overflow.
uint32_t mask(int32_t bit)
{
    return uint32_t(1) << bit;
}

} // namespace

void SETBIT(int32_t &value, int32_t bit)
{
    if (validBit(bit))
        value = int32_t(uint32_t(value) | mask(bit));
}

void CLEARBIT(int32_t &value, int32_t bit)
{
    if (validBit(bit))
        value = int32_t(uint32_t(value) & ~mask(bit));
}

int32_t EXAMINEBIT(int32_t value, int32_t bit)
{
    return validBit(bit) && (uint32_t(value) & mask(bit)) ? 1 : 0;
}

int32_t GETTOTALBITSSET(int32_t value, int32_t highestBit)
{
    uint32_t bits = uint32_t(value);
    // highestBit 3 keeps bits 0..3 through the mask 0xF; 0, 31 and values outside 1..30 skip the
    // mask, since bit 31 would need a shift by 32.
    if (highestBit >= 1 && highestBit < 31)
        bits &= (uint32_t(1) << (highestBit + 1)) - 1;
    return std::popcount(bits);
}

int32_t GETFIRSTBITSET(int32_t value, int32_t firstBit, int32_t lastBit)
{
    // Clamping keeps mask() in range; a firstBit above lastBit skips the loop and gives -1.
    const int32_t from = std::max(firstBit, 0);
    const int32_t to = std::min(lastBit, 31);
    for (int32_t bit = from; bit <= to; ++bit) {
        if (uint32_t(value) & mask(bit))
            return bit;
    }
    return -1;
}

int32_t SHIFTBITSLEFT(int32_t value, int32_t count)
{
    // Shift counts of 32 or more are undefined in C++, so they are answered here.
    if (count >= 32 || count <= -32)
        return 0;
    if (count >= 0)
        return int32_t(uint32_t(value) << count);
    // The unsigned shift fills with zeros: -8 (0xFFFFFFF8) with count -1 gives 0x7FFFFFFC, a
    // positive number.
    return int32_t(uint32_t(value) >> -count);
}

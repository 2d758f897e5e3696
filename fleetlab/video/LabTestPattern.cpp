/*
 * Draws the test picture and reads its time code back. The constructor paints the fixed parts and
 * keeps them in m_background; frame() copies them over m_frame, which wipes the last picture, then
 * adds the box and the white code cells. Writer and reader rely on the same cell layout and
 * check(), so these must change together.
 */
#include "LabTestPattern.h"

#include <chrono>
#include <cstring>

const LabTestPattern::Bar LabTestPattern::kBars[8] = {
    { 235, 128, 128 }, { 210, 16, 146 }, { 170, 166, 16 }, { 145, 54, 34 },
    { 106, 202, 222 }, { 81, 90, 240 },  { 41, 240, 110 }, { 16, 128, 128 },
};

namespace {
constexpr int kCellWidth = LabTestPattern::kWidth / LabTestPattern::kCodeCells;
constexpr int kBoxSize = 40;

// The inverted low byte of the sum of the four bytes: 0x01020304 sums to 0x0a and gives 0xf5.
// Thanks to the inversion an all-black row is rejected, as value 0 needs the check 0xff.
unsigned char check(uint32_t value)
{
    return static_cast<unsigned char>(~((value >> 24) + (value >> 16) + (value >> 8) + value));
}
}

LabTestPattern::LabTestPattern()
    : m_background(kWidth * kHeight * 3 / 2, '\0')
{
    m_frame = m_background;
    for (int i = 0; i < 8; ++i)
        fillRect(i * kWidth / 8, 0, kWidth / 8, kBarsHeight, kBars[i].y, kBars[i].u, kBars[i].v);
    fillRect(0, kBarsHeight, kWidth, kCodeTop - kBarsHeight, 128, 128, 128);
    fillRect(0, kCodeTop, kWidth, kHeight - kCodeTop, 16, 128, 128);
    m_background = m_frame;
}

uint32_t LabTestPattern::nowMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void LabTestPattern::fillRect(int x, int y, int w, int h, unsigned char yv, unsigned char u, unsigned char v)
{
    auto *luma = reinterpret_cast<unsigned char *>(m_frame.data());
    unsigned char *cb = luma + kWidth * kHeight;
    unsigned char *cr = cb + kWidth * kHeight / 4;
    for (int row = y; row < y + h; ++row)
        std::memset(luma + row * kWidth + x, yv, size_t(w));
    // The colour planes have half the resolution both ways, so x, y, w and h must be even to stay
    // in line with the luma.
    for (int row = y / 2; row < (y + h) / 2; ++row) {
        std::memset(cb + row * (kWidth / 2) + x / 2, u, size_t(w / 2));
        std::memset(cr + row * (kWidth / 2) + x / 2, v, size_t(w / 2));
    }
}

const QByteArray &LabTestPattern::frame(uint32_t timeCodeMs)
{
    std::memcpy(m_frame.data(), m_background.constData(), size_t(m_background.size()));
    const int travel = kWidth - kBoxSize;
    // The box moves 8 pixels a picture, 600 there and 600 back: index 50 gives x = 400, index 100
    // gives step 800 and again x = 400 on the way back.
    const int step = (m_index++ * 8) % (2 * travel);
    const int x = step < travel ? step : 2 * travel - step;
    fillRect(x & ~1, kBarsHeight + 24, kBoxSize, kBoxSize, 235, 128, 128);
    // The highest bit goes to the leftmost cell, the order in which readTimeCodeRow() shifts them
    // in.
    const uint64_t bits = (uint64_t(timeCodeMs) << 8) | check(timeCodeMs);
    for (int cell = 0; cell < kCodeCells; ++cell)
        if (bits & (uint64_t(1) << (kCodeCells - 1 - cell)))
            fillRect(cell * kCellWidth, kCodeTop, kCellWidth, kHeight - kCodeTop, 235, 128, 128);
    return m_frame;
}

bool LabTestPattern::readTimeCodeRow(const QRgb *row, int width, uint32_t *timeCodeMs)
{
    uint64_t bits = 0;
    for (int cell = 0; cell < kCodeCells; ++cell) {
        // Samples the middle of the cell, scaled to the drawn width: cell 3 is read at 56 of 640,
        // or at 112 of 1280.
        const int x = (cell * kCellWidth + kCellWidth / 2) * width / kWidth;
        bits = (bits << 1) | (qGray(row[x]) > 128 ? 1 : 0);
    }
    const uint32_t value = uint32_t(bits >> 8);
    if (check(value) != (bits & 0xff))
        return false;
    *timeCodeMs = value;
    return true;
}

#pragma once

#include <QByteArray>
#include <QRgb>

#include <cstdint>

// The picture a lab robot's camera shows: eight colour bars, a box moving
// across a grey band, and at the bottom a time code of 40 black or white
// cells (32 bits of the monotonic clock in milliseconds, then an 8-bit check)
// that a receiver can read back from the drawn picture.
class LabTestPattern
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    static constexpr int kFramesPerSecond = 15;
    static constexpr int kBarsHeight = 240;
    static constexpr int kCodeTop = 328;
    static constexpr int kCodeCells = 40;

    struct Bar
    {
        unsigned char y, u, v; // limited-range BT.601: white, yellow, cyan, green, magenta, red, blue, black
    };
    static const Bar kBars[8];

    LabTestPattern();

    // The next I420 picture (Y, then U, then V, without padding).
    const QByteArray &frame(uint32_t timeCodeMs);
    static uint32_t nowMs();

    // Reads the time code from one row through the middle of the code of
    // the picture as drawn at the given width; false when it cannot.
    static bool readTimeCodeRow(const QRgb *row, int width, uint32_t *timeCodeMs);
    static int codeRow(int drawnHeight) { return (kCodeTop + (kHeight - kCodeTop) / 2) * drawnHeight / kHeight; }

private:
    void fillRect(int x, int y, int w, int h, unsigned char yv, unsigned char u, unsigned char v);

    QByteArray m_background;
    QByteArray m_frame;
    int m_index = 0;
};

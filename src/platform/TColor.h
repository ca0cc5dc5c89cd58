#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// A colour: 0xRRGGBB, or one of the desktop's own colours, which follow the
// palette of the running style.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor SystemColorFlag = 0x80000000;
inline constexpr TColor clBtnFace = SystemColorFlag | QPalette::Button;
inline constexpr TColor clWindowText = SystemColorFlag | QPalette::WindowText;

inline QColor ToQColor(TColor color, const QPalette& palette) {
    if (color & SystemColorFlag)
        return palette.color(static_cast<QPalette::ColorRole>(color & ~SystemColorFlag));
    return QColor::fromRgb(static_cast<QRgb>(color));
}

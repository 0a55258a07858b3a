#include "app/ClassColors.h"

#include <QString>

#include "common/Types.h"

namespace
{
// No contact grey, chamfer blue, one-point green, two-point orange, jamming reddish purple.
constexpr QRgb ClassColors[ContactClassCount] = {0x8C8C8C, 0x0072B2, 0x009E73, 0xE69F00, 0xCC79A7};
constexpr QRgb OtherColor = 0x404040;
constexpr QRgb SpareColor = 0xC8C8C8;
// The share of white in a tint: light enough for dark points and text to stand out on it.
constexpr int TintWhitePercent = 60;
} // namespace

QColor ClassColor(int contactClass)
{
    if (contactClass < 0 || contactClass >= ContactClassCount)
        return QColor(OtherColor);
    return QColor(ClassColors[contactClass]);
}

QColor ClassTint(int contactClass)
{
    const QColor color = ClassColor(contactClass);
    const auto mix = [](int channel) {
        return (channel * (100 - TintWhitePercent) + 255 * TintWhitePercent) / 100;
    };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

QColor SpareOutputColor()
{
    return QColor(SpareColor);
}

QString ClassName(int contactClass)
{
    if (contactClass < 0 || contactClass >= ContactClassCount)
        return {};
    return QString::fromUtf8(ContactClassName(static_cast<ContactClass>(contactClass)));
}

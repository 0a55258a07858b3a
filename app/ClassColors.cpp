#include "app/ClassColors.h"

#include <QCoreApplication>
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
    if (!IsContactClass(contactClass))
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

namespace
{
// The core's names of the classes, gathered here for the English catalogue.
[[maybe_unused]] const char* const ClassNameTexts[] = {
    QT_TRANSLATE_NOOP("ContactClass", "Нет контакта"), QT_TRANSLATE_NOOP("ContactClass", "Фаска"),
    QT_TRANSLATE_NOOP("ContactClass", "Одноточка"),    QT_TRANSLATE_NOOP("ContactClass", "Двухточка"),
    QT_TRANSLATE_NOOP("ContactClass", "Заклинивание"),
};
} // namespace

QString ClassName(int contactClass)
{
    if (!IsContactClass(contactClass))
        return {};
    return QCoreApplication::translate("ContactClass",
                                       ContactClassName(static_cast<ContactClass>(contactClass)));
}

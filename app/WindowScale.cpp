#include "app/WindowScale.h"

#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace
{
// The dynamic properties that keep what the form gave a widget before any scaling.
const char* const DesignGeometry = "designGeometry";
const char* const DesignSize = "designSize";
const char* const DesignStyleSheet = "designStyleSheet";
// The side of a radio button's mark at the designed size, in pixels, as Qt's Fusion style draws it.
constexpr int IndicatorSize = 13;

int Scaled(int length, double factor)
{
    return static_cast<int>(std::lround(length * factor));
}

QRect Scaled(const QRect& rect, double factor)
{
    // Both edges are scaled, so that controls that touched in the form still touch.
    const int left = Scaled(rect.left(), factor);
    const int top = Scaled(rect.top(), factor);
    return QRect(left, top, Scaled(rect.left() + rect.width(), factor) - left,
                 Scaled(rect.top() + rect.height(), factor) - top);
}

template <class T> T Designed(QWidget& widget, const char* name, const T& now)
{
    QVariant kept = widget.property(name);
    if (!kept.isValid())
    {
        kept = QVariant::fromValue(now);
        widget.setProperty(name, kept);
    }
    return kept.value<T>();
}
} // namespace

QString ScaledStyleSheet(const QString& styleSheet, double factor)
{
    static const QRegularExpression fontSize(QStringLiteral("font-size:\\s*(\\d+)px"));
    QString scaled;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : fontSize.globalMatch(styleSheet))
    {
        scaled += styleSheet.mid(done, match.capturedStart() - done);
        scaled += QStringLiteral("font-size: %1px").arg(Scaled(match.captured(1).toInt(), factor));
        done = match.capturedEnd();
    }
    scaled += styleSheet.mid(done);
    return scaled;
}

void ScaleArea(QWidget& area, const QString& styleSheet, double factor)
{
    const QSize size = Designed(area, DesignSize, area.minimumSize());
    area.setFixedSize(Scaled(QRect(QPoint(0, 0), size), factor).size());
    // The style draws the round and square marks of radio buttons and check boxes at a fixed size
    // unless told otherwise.
    QString sheet = ScaledStyleSheet(styleSheet, factor);
    if (factor != 1.0)
        sheet +=
            QStringLiteral(" QRadioButton::indicator, QCheckBox::indicator { width: %1px; height: %1px; }")
                .arg(Scaled(IndicatorSize, factor));
    area.setStyleSheet(sheet);
    for (QWidget* control : area.findChildren<QWidget*>())
    {
        // Controls placed by a layout follow it; only the form's fixed positions are scaled here.
        if (control->parentWidget() == nullptr || control->parentWidget()->layout() != nullptr)
            continue;
        control->setGeometry(Scaled(Designed(*control, DesignGeometry, control->geometry()), factor));
        const QString own = Designed(*control, DesignStyleSheet, control->styleSheet());
        if (!own.isEmpty())
            control->setStyleSheet(ScaledStyleSheet(own, factor));
    }
}

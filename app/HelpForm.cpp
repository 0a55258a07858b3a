#include "app/HelpForm.h"

#include <QFile>
#include <QKeyEvent>
#include <cmath>

#include "common/Types.h"
#include "forms/FormFrame.h"
#include "scene/ForceSensor.h"
#include "scene/HolePart.h"
#include "scene/Peg.h"
#include "ui_HelpForm.h"

namespace
{
QString Number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// One row per class: its states and the sensor's reading for them, as the sensor computes it.
QString ClassTable()
{
    QString rows =
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                       "<tr><th>Класс</th><th>Состояния</th><th>Fx</th><th>Fz</th><th>My</th></tr>");
    for (int contactClass = 0; contactClass < ContactClassCount; ++contactClass)
    {
        QStringList states;
        SensorReading reading;
        for (int state = ContactStateCount - 1; state >= 0; --state)
            if (ClassOfState(static_cast<ContactState>(state)) == contactClass)
            {
                states.prepend(QString::fromUtf8(ContactStateName(static_cast<ContactState>(state))));
                reading = NominalReading(static_cast<ContactState>(state));
            }
        rows += QStringLiteral("<tr><td>%1 %2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                    .arg(contactClass)
                    .arg(QString::fromUtf8(ContactClassName(static_cast<ContactClass>(contactClass))),
                         states.join(QStringLiteral(", ")), Number(reading.Fx, 2), Number(reading.Fz, 2),
                         Number(reading.My, 2));
    }
    return rows + QStringLiteral("</table>");
}
} // namespace

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window), Form(new Ui::THelpForm)
{
    Q_INIT_RESOURCE(glem);
    UseFormFonts();
    Form->setupUi(this);
    Form->HelpText->setHtml(HelpText());
    connect(Form->CloseButton, &QPushButton::clicked, this, &THelpForm::CloseButtonClick);
}

THelpForm::~THelpForm()
{
    delete Form;
}

void THelpForm::CloseButtonClick()
{
    close();
}

void THelpForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it as it closes every dialog.
    if (event->key() == Qt::Key_Escape)
        CloseButtonClick();
    else
        QWidget::keyPressEvent(event);
}

QString THelpForm::HelpText()
{
    Q_INIT_RESOURCE(glem);
    QFile file(QStringLiteral(":/help/help.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const TPeg peg;
    const THolePart part;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{{classes}}"), ClassTable());
    text.replace(QStringLiteral("{{step}}"),
                 Number(peg.StepLength, 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    text.replace(QStringLiteral("{{angleStep}}"),
                 Number(peg.AngleStep, 3).replace(QLatin1Char('.'), QLatin1Char(',')));
    // The tilt stops short of half the chamfer's opening angle.
    text.replace(QStringLiteral("{{tiltLimit}}"),
                 QString::number(std::lround(part.ChamferAngle / 2.0 * 180.0 / 3.1415)));
    return text;
}

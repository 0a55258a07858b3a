/*
 * Shows the help window, whose page is an HTML resource chosen by language, with markers for the
 * numbers. HelpText fills the markers from the scene's own types and from ClassTable, so the help
 * follows their values. The constructor and each change of language put the result into the
 * window.
 */
#include "app/HelpForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <cmath>

#include "app/ClassColors.h"
#include "app/Language.h"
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
    // QString::number ignores the locale and writes a point: 0.5 with two decimals gives 0.50,
    // which HelpText turns into 0,50 for a Russian step size.
    return QString::number(value, 'f', decimals);
}

// One row per class: its states and the sensor's reading for them, as the sensor computes it.
QString ClassTable()
{
    QString rows = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>") +
                   QCoreApplication::translate("THelpForm", "Класс") + QStringLiteral("</th><th>") +
                   QCoreApplication::translate("THelpForm", "Состояния") +
                   QStringLiteral("</th><th>Fx</th><th>Fz</th><th>My</th></tr>");
    for (int contactClass = 0; contactClass < ContactClassCount; ++contactClass)
    {
        QStringList states;
        SensorReading reading;
        // Going down while prepending lists the states in ascending order and keeps the reading of
        // the lowest: if states 2 and 5 share a class, 5 is taken first, then 2 goes before it and
        // its reading replaces that of 5.
        for (int state = ContactStateCount - 1; state >= 0; --state)
            if (ClassOfState(static_cast<ContactState>(state)) == contactClass)
            {
                states.prepend(StateName(static_cast<ContactState>(state)));
                reading = NominalReading(static_cast<ContactState>(state));
            }
        // The first arg fills %1 and the second fills %2 to %6 in one pass, so a percent sign in a
        // name is not taken for a marker.
        rows += QStringLiteral("<tr><td>%1 %2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                    .arg(contactClass)
                    .arg(ClassName(contactClass), states.join(QStringLiteral(", ")), Number(reading.Fx, 2),
                         Number(reading.Fz, 2), Number(reading.My, 2));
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

void THelpForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        Form->retranslateUi(this);
        Form->HelpText->setHtml(HelpText());
    }
    QWidget::changeEvent(event);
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
    // HelpText is static and may run before any window is built, so it registers the resources
    // that the paths below need.
    Q_INIT_RESOURCE(glem);
    // Each language has its own page; the numbers are filled into either.
    const bool english = CurrentLanguage() == TLanguage::English;
    QFile file(english ? QStringLiteral(":/help/help_en.html") : QStringLiteral(":/help/help.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // New objects give the initial values, whatever has happened to the peg in the main window.
    const TPeg peg;
    // ChamferAngle is in radians: 1.5708 would be halved to 0.7854 and shown as 45 degrees.
    const THolePart part;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{{classes}}"), ClassTable());
    // Russian writes a decimal comma, English a decimal point.
    const QChar point = english ? QLatin1Char('.') : QLatin1Char(',');
    text.replace(QStringLiteral("{{step}}"), Number(peg.StepLength, 2).replace(QLatin1Char('.'), point));
    text.replace(QStringLiteral("{{angleStep}}"), Number(peg.AngleStep, 3).replace(QLatin1Char('.'), point));
    // The tilt stops short of half the chamfer's opening angle.
    text.replace(QStringLiteral("{{tiltLimit}}"),
                 QString::number(std::lround(part.ChamferAngle / 2.0 * 180.0 / 3.1415)));
    return text;
}

#include "app/JogButton.h"

#include <QMouseEvent>

TJogButton::TJogButton(QWidget* parent) : QPushButton(parent)
{
}

void TJogButton::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button());
    // The left button also shows the button sunk; the others are taken here so that the press does
    // not travel on to the window.
    if (event->button() == Qt::LeftButton)
        QPushButton::mousePressEvent(event);
    else
        event->accept();
}

void TJogButton::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button());
    if (event->button() == Qt::LeftButton)
        QPushButton::mouseReleaseEvent(event);
    else
        event->accept();
}

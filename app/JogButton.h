#pragma once
#include <QPushButton>

// A push button that reports the press and the release of any mouse button. Jogging runs from the
// press to the release; keyboard activation and clicks are not reported, so they move nothing.
class TJogButton : public QPushButton
{
    Q_OBJECT

  public:
    explicit TJogButton(QWidget* parent = nullptr);

  signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

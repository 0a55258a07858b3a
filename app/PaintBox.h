#pragma once
#include <QImage>
#include <QWidget>

#include "app/SceneLook.h"

// The scene area of the main window. The step tick draws on its image at any time; every paint event
// first asks for the whole scene to be drawn anew on the image (Paint), then shows the image, so that
// uncovering the window brings back every line that the peg's erasing wiped.
class TPaintBox : public QWidget
{
    Q_OBJECT

  public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The back buffer, as large as the widget; the main window clears it and draws the scene on it.
    QImage& Image();
    // The look the scene is drawn in; the main window sizes the box to match the scale.
    const TSceneLook& Look() const;
    void SetLook(const TSceneLook& look);
    // The window's button-face colour, in which the scene is cleared in the ordinary look.
    TColor FaceColor() const;

  signals:
    void Paint(); // at the start of every paint event, before the image is shown

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage Buffer;        // the scene in the widget's pixels
    TSceneLook SceneLook; // the designed size in the ordinary colours at first
};

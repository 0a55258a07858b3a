#pragma once
#include <QImage>
#include <QWidget>

// The scene area of the main window. The ticks draw on its image at any time; painting only shows
// the image, so what the ticks drew stays until they draw again.
class TPaintBox : public QWidget
{
    Q_OBJECT

  public:
    explicit TPaintBox(QWidget* parent = nullptr);

    // The back buffer, as large as the widget; the main window clears it and draws the scene on it.
    QImage& Image();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage Buffer; // the scene in the widget's pixels
};

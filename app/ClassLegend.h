#pragma once
#include <QWidget>

// The five contact classes side by side, each as a square of its colour and its name in the interface's
// language.
class TClassLegend : public QWidget
{
    Q_OBJECT

  public:
    explicit TClassLegend(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QRect SwatchRect(int contactClass) const; // where the colour of a class is drawn

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override; // the names change with the language, and the size with them
};

#pragma once
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

// Answers the modal windows that a blocking call opens, one step per window in the order they
// appear. Each step receives the modal window; the driver polls, since exec() blocks the test.
class TModalDriver
{
  public:
    using TStep = std::function<void(QWidget*)>;

    TModalDriver()
    {
        Poll.setInterval(10);
        QObject::connect(&Poll, &QTimer::timeout, [this] { Tick(); });
        Poll.start();
    }

    TModalDriver& Then(TStep step)
    {
        Steps.push_back(std::move(step));
        return *this;
    }

    // The steps not run yet: 0 when every expected window appeared.
    std::size_t Pending() const
    {
        return Steps.size();
    }

  private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == Handled || Steps.empty() || !modal->isVisible())
            return;
        Handled = modal;
        TStep step = std::move(Steps.front());
        Steps.pop_front();
        // Run outside this tick: a step that opens a further modal window blocks until that window is
        // answered, and Qt does not fire a timer again while its own tick is still running.
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, [step = std::move(step), target] {
            if (target != nullptr)
                step(target);
        });
    }

    QTimer Poll;
    std::deque<TStep> Steps;
    QPointer<QWidget> Handled; // the window answered last; a new one is a different object
};

// Steps for the usual answers.
inline TModalDriver::TStep ClickMessageButton(QMessageBox::StandardButton button, QString* text = nullptr)
{
    return [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
        {
            modal->close();
            return;
        }
        if (text != nullptr)
            *text = box->text();
        box->button(button)->click();
    };
}

inline TModalDriver::TStep ChooseInFileDialog(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
        {
            modal->close();
            return;
        }
        // Typed as a user would: selectFile leaves the name entry alone while it has the focus.
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameEdit == nullptr)
        {
            dialog->close();
            return;
        }
        nameEdit->setText(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog takes the typed name here
    };
}

inline TModalDriver::TStep CancelDialog()
{
    return [](QWidget* modal) { modal->close(); };
}

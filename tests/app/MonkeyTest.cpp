// A monkey at the desktop program: random clicks, held buttons and keys into whatever window is in
// front (the main window, its menus, every dialog and question the events reach) for a given number of
// seconds. File dialogs are answered by the monkey itself with names in the working folder, so that
// the program reads and writes nowhere else. Run it through monkey.sh, which gives it a folder of its
// own and checks that nothing outside it changed. Beside the random events the monkey makes a tour:
// it uses every command of the main window's menus and every control of each window it reaches at
// least once, so that a short run reaches every window and setting, and it fails when a command of the
// menus was never used.
//
// Usage: MonkeyTest [seconds [seed]]; the exit status is 0 when the run ended by itself, having used
// every command of the menus.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/Main.h"

namespace
{
// The pause between two actions; a long training pass or generation merges the ticks it delays.
constexpr int ActionPeriodMs = 10;
// A line entry takes at most this many characters, so that the sizes and lengths the monkey types
// stay small enough for a pass to last well under a second.
constexpr int MaxEntryLength = 3;
// The names offered to file dialogs, all inside the working folder; one is the start-up settings.
const char* const FileNames[] = {"net.img",   "set.pat", "sensor.cfg", "global.cfg",
                                 "other.pat", "x",       "a b.img"};

class TMonkey : public QObject
{
  public:
    TMonkey(int seconds, std::uint32_t seed) : Random(seed), Seconds(seconds)
    {
        Tick.setInterval(ActionPeriodMs);
        connect(&Tick, &QTimer::timeout, this, &TMonkey::OnTick);
    }

    void Start()
    {
        Clock.start();
        ShowMainWindow();
        Tick.start();
    }

    int Actions = 0;     // the events sent
    int FileDialogs = 0; // the file dialogs answered
    int Windows = 0;     // the main windows opened, the first included

  private:
    void OnTick()
    {
        // The action runs from the event loop, not inside this tick: an action that opens a modal
        // window blocks until it is closed, and this timer must go on firing in that window's loop.
        if (Busy)
            return;
        Busy = true;
        QTimer::singleShot(0, this, [this] {
            Busy = false;
            Act();
        });
    }

    void Act()
    {
        ReleaseDueButton();
        if (Clock.elapsed() >= Seconds * 1000LL)
        {
            Finish();
            return;
        }
        // A window that starts may ask something first (a start-up settings file the monkey damaged): its
        // question runs a loop of its own inside the start, and is answered like any other.
        if ((Window == nullptr || !Window->isVisible()) && !Starting)
        {
            // The window was closed through the menu or its questions: the user starts the program again.
            // The old one goes when control is back in its loop, as a handler of it may still be running.
            if (Window != nullptr)
                Window->deleteLater();
            Window = nullptr;
            ShowMainWindow();
            return;
        }
        QWidget* target = Front();
        if (target == nullptr)
            return;
        const QString windowClass = QString::fromLatin1(target->metaObject()->className());
        Reached.insert(windowClass);
        if (!Command.isEmpty() && target != Window)
            WindowsOf[Command].insert(windowClass);
        if (auto* fileDialog = qobject_cast<QFileDialog*>(target))
        {
            AnswerFileDialog(fileDialog);
            return;
        }
        ++Actions;
        if (Below(4) == 0 && TourStep(target))
            return;
        const int choice = Below(100);
        if (choice < 55)
            ClickSomewhere(target);
        else if (choice < 90)
            PressKey(target);
        else if (choice < 97)
            ClickAnywhere(target);
        else
            QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_A + Below(26)), Qt::AltModifier);
    }

    // A command's or a menu's name by its object name where it has one, else by its text, so that a
    // command keeps its name when the language of the interface changes.
    static QString NameOf(const QAction* item)
    {
        if (item->menu() != nullptr && !item->menu()->objectName().isEmpty())
            return item->menu()->objectName();
        return item->objectName().isEmpty() ? item->text() : item->objectName();
    }

    // Every command of the main window's menus, its submenus' included, with its menu's name.
    QList<QPair<QString, QAction*>> Commands() const
    {
        QList<QPair<QString, QAction*>> commands;
        QList<QPair<QString, QMenu*>> menus;
        for (QAction* item : Window->menuBar()->actions())
            if (item->menu() != nullptr)
                menus.append({NameOf(item), item->menu()});
        while (!menus.isEmpty())
        {
            const auto [title, menu] = menus.takeFirst();
            for (QAction* item : menu->actions())
            {
                const QString name = title + QStringLiteral(" → ") + NameOf(item);
                if (item->menu() != nullptr)
                    menus.append({name, item->menu()});
                else if (!item->isSeparator())
                    commands.append({name, item});
            }
        }
        return commands;
    }

    // One step of the tour: a command of the menus not used yet, when the main window is in front, or
    // a control of the window in front not used yet. False when the window holds nothing new.
    bool TourStep(QWidget* target)
    {
        if (QApplication::activePopupWidget() == target)
            return false;
        if (target == Window)
        {
            QList<QPair<QString, QAction*>> fresh;
            for (const auto& command : Commands())
                if (command.second->isEnabled() && !Done(command.first))
                    fresh.append(command);
            if (fresh.isEmpty())
                return false;
            const auto [name, item] = fresh[Below(static_cast<int>(fresh.size()))];
            Used.insert(name);
            // A modal window runs its own loop inside trigger; the actions in it belong to the command.
            Command = name;
            item->trigger();
            Command.clear();
            return true;
        }
        QList<QWidget*> fresh;
        for (QWidget* child : target->findChildren<QWidget*>())
        {
            const bool control = qobject_cast<QAbstractButton*>(child) != nullptr ||
                                 qobject_cast<QComboBox*>(child) != nullptr ||
                                 qobject_cast<QAbstractSpinBox*>(child) != nullptr;
            if (!control || child->objectName().isEmpty() || child->window() != target)
                continue;
            Seen.insert(ControlName(child));
            if (child->isVisible() && child->isEnabled() && !Used.contains(ControlName(child)))
                fresh.append(child);
        }
        if (fresh.isEmpty())
            return false;
        QWidget* control = fresh[Below(static_cast<int>(fresh.size()))];
        Used.insert(ControlName(control));
        ReleaseHeldButton();
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
        return true;
    }

    // A command is done once used, and once every control seen in the windows it opened was used too:
    // some are enabled only in a state that the first visit may not reach (the training dialog's
    // "Продолжить" after "Пауза"), so the command is offered again until they are.
    bool Done(const QString& command) const
    {
        if (!Used.contains(command))
            return false;
        const QSet<QString> windows = WindowsOf.value(command);
        for (const QString& control : Seen)
            if (!Used.contains(control) && windows.contains(control.section(QStringLiteral("::"), 0, 0)))
                return false;
        return true;
    }

    static QString ControlName(const QWidget* control)
    {
        return QString::fromLatin1(control->window()->metaObject()->className()) + QStringLiteral("::") +
               control->objectName();
    }

    // The window the user works in: an open menu, then a modal window, then any window of the program
    // that is shown, the main window or one of its views.
    QWidget* Front()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->isWindow())
                shown << window;
        return shown.isEmpty() ? Window.data() : shown[Below(static_cast<int>(shown.size()))];
    }

    void ShowMainWindow()
    {
        Starting = true;
        auto* window = new TMainForm;
        Starting = false;
        Window = window;
        Window->show();
        ++Windows;
    }

    int Below(int n)
    {
        return std::uniform_int_distribution<int>(0, n - 1)(Random);
    }

    // A click, or a press held for a while, on a visible control of the window.
    void ClickSomewhere(QWidget* window)
    {
        QList<QWidget*> controls;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled() && child->width() > 0 && child->height() > 0)
                controls << child;
        if (controls.isEmpty())
        {
            ClickAnywhere(window);
            return;
        }
        QWidget* control = controls[Below(static_cast<int>(controls.size()))];
        Press(control, QPoint(Below(control->width()), Below(control->height())));
    }

    void ClickAnywhere(QWidget* window)
    {
        Press(window, QPoint(Below(std::max(1, window->width())), Below(std::max(1, window->height()))));
    }

    void Press(QWidget* widget, const QPoint& at)
    {
        ReleaseHeldButton();
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                           Qt::MiddleButton};
        const Qt::MouseButton button = buttons[Below(5)];
        if (Below(4) == 0)
        {
            QTest::mouseDClick(widget, button, Qt::NoModifier, at);
            return;
        }
        // A held press jogs the peg while it lasts; the release comes with a later action.
        Held = widget;
        HeldButton = button;
        HeldAt = at;
        ReleaseAt = Clock.elapsed() + Below(400);
        QTest::mousePress(widget, button, Qt::NoModifier, at);
    }

    void ReleaseDueButton()
    {
        if (Held != nullptr && Clock.elapsed() >= ReleaseAt)
            ReleaseHeldButton();
        if (HeldKey != 0 && Clock.elapsed() >= KeyReleaseAt)
            ReleaseHeldKey();
    }

    // The jog keys held like a jog button; the release goes wherever the keyboard is by then.
    void HoldJogKey(QWidget* focus)
    {
        static const Qt::Key jogKeys[] = {Qt::Key_Up,    Qt::Key_Down,  Qt::Key_Left,
                                          Qt::Key_Right, Qt::Key_Comma, Qt::Key_Period};
        ReleaseHeldKey();
        HeldKey = jogKeys[Below(static_cast<int>(std::size(jogKeys)))];
        KeyReleaseAt = Clock.elapsed() + Below(400);
        QTest::keyPress(focus, HeldKey);
    }

    void ReleaseHeldKey()
    {
        const Qt::Key key = HeldKey;
        HeldKey = Qt::Key(0);
        if (key == 0)
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            focus = Window;
        if (focus != nullptr)
            QTest::keyRelease(focus, key);
    }

    void ReleaseHeldButton()
    {
        QPointer<QWidget> widget = Held;
        Held = nullptr;
        if (widget != nullptr && widget->isVisible())
            QTest::mouseRelease(widget, HeldButton, Qt::NoModifier, HeldAt);
    }

    void PressKey(QWidget* window)
    {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,       Qt::Key_Backtab,
                                       Qt::Key_Space,  Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Up,
                                       Qt::Key_Down,   Qt::Key_Minus,  Qt::Key_Backspace, Qt::Key_Period,
                                       Qt::Key_Comma,  Qt::Key_Home};
        QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
        auto* entry = qobject_cast<QLineEdit*>(focus);
        if (Below(6) == 0)
        {
            HoldJogKey(focus);
            return;
        }
        const int choice = Below(3);
        if (choice == 0 || (entry != nullptr && choice == 1))
        {
            // Digits and a letter, but never more than a few characters in an entry.
            if (entry != nullptr && entry->text().size() >= MaxEntryLength)
                QTest::keyClick(focus, Qt::Key_Backspace);
            else
                QTest::keyClick(focus, Below(5) == 0 ? 'x' : static_cast<char>('0' + Below(10)));
            return;
        }
        QTest::keyClick(focus, keys[Below(static_cast<int>(std::size(keys)))]);
    }

    // Cancels, or chooses a name in the working folder; the dialog never leaves that folder.
    void AnswerFileDialog(QFileDialog* dialog)
    {
        ++FileDialogs;
        if (Below(3) == 0)
        {
            dialog->reject();
            return;
        }
        dialog->setDirectory(QDir::current());
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameEdit == nullptr)
        {
            dialog->reject();
            return;
        }
        nameEdit->setText(QDir::current().filePath(
            QString::fromUtf8(FileNames[Below(static_cast<int>(std::size(FileNames)))])));
        static_cast<QDialog*>(dialog)->accept();
    }

    // Closes what is open, one window per action, then the main window without its questions.
    void Finish()
    {
        ReleaseHeldButton();
        ReleaseHeldKey();
        if (QWidget* popup = QApplication::activePopupWidget())
        {
            popup->close();
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->button(QMessageBox::No))
                box->button(QMessageBox::No)->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        Tick.stop();
        QStringList unused;
        if (Window != nullptr)
        {
            for (const auto& command : Commands())
                if (!Used.contains(command.first))
                    unused << command.first;
            Window->deleteLater();
        }
        QStringList reached(Reached.begin(), Reached.end());
        reached.sort();
        QStringList controls;
        for (const QString& name : Used)
            if (name.contains(QStringLiteral("::")))
                controls << name;
        controls.sort();
        QStringList untouched;
        for (const QString& name : Seen)
            if (!Used.contains(name))
                untouched << name;
        untouched.sort();
        std::printf("monkey: %d actions, %d file dialogs, %d main windows in %d s; windows reached: %s\n",
                    Actions, FileDialogs, Windows, Seconds, qPrintable(reached.join(QStringLiteral(", "))));
        std::printf("monkey: controls used: %s\n", qPrintable(controls.join(QStringLiteral(", "))));
        if (!untouched.isEmpty())
            std::printf("monkey: controls seen but never enabled when the tour came: %s\n",
                        qPrintable(untouched.join(QStringLiteral(", "))));
        if (!unused.isEmpty())
            std::printf("monkey: commands never used: %s\n", qPrintable(unused.join(QStringLiteral("; "))));
        // After the window's deletion, which was posted first.
        QTimer::singleShot(0, qApp, [failed = !unused.isEmpty()] { QApplication::exit(failed ? 1 : 0); });
    }

    std::mt19937 Random;
    int Seconds;
    QTimer Tick;
    QElapsedTimer Clock;
    bool Busy = false;          // an action is queued and has not run yet
    bool Starting = false;      // a main window is being made; false
    QPointer<TMainForm> Window; // the main window of the program
    QPointer<QWidget> Held;     // the control a mouse button is held down on, if any
    Qt::MouseButton HeldButton = Qt::NoButton;
    QPoint HeldAt;
    qint64 ReleaseAt = 0;         // when the held button is let go, in ms of the run
    Qt::Key HeldKey = Qt::Key(0); // the jog key held down, if any
    qint64 KeyReleaseAt = 0;      // when it is let go, in ms of the run
    QSet<QString> Reached;        // the classes of the windows the events went to
    QSet<QString> Used;           // the commands ("menu → item") and controls ("Window::Name") of the tour
    QSet<QString> Seen;           // the controls of the windows the tour looked into
    QHash<QString, QSet<QString>> WindowsOf; // per command, the windows reached while it ran
    QString Command;                         // the command of the tour under way; none
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The main window is closed and opened again during the run; the run ends only when the monkey says.
    QApplication::setQuitOnLastWindowClosed(false);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const auto seed =
        argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))
                 : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::printf("monkey: %d s, seed %u\n", seconds, seed);
    std::fflush(stdout);
    TMonkey monkey(seconds, seed);
    monkey.Start();
    return QApplication::exec();
}

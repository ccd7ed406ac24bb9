#ifndef WINDOWTEST_H
#define WINDOWTEST_H

// Helpers shared by the window's test suites.

#include "WindowMain.h"
#include "monthgrid.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// Points the window's settings (the menus' remembered choices) at a folder
// of the test's own, so that no suite reads or writes the user's settings.
// One is made for every suite before its cases run; a case that needs
// settings of its own makes another.
class TemporarySettings
{
public:
    TemporarySettings()
    {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_directory.path());
    }

private:
    QTemporaryDir m_directory;
};

inline const TemporarySettings suiteSettings;

// Runs each case in a fresh, empty working directory, where the window
// creates data/ and looks for config.txt.
class WorkingDirectory
{
public:
    WorkingDirectory() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_directory.path()); }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    QString path() const { return m_directory.path(); }
    QString filePath(const QString &name) const { return m_directory.filePath(name); }

private:
    QTemporaryDir m_directory;
    QString m_previous;
};

// Answers the next modal dialog or popup menu once it is open: `answer` gets
// the widget. The code under test blocks in the dialog's own event loop, so
// the answer comes from a timer. It gives up after a few seconds, so that a
// dialog that never opens fails the test instead of hanging it, and it goes
// with the window under test, so that an answer left waiting by one case is
// never given to the next.
inline void whenOpened(std::function<QWidget *()> find, std::function<void(QWidget *)> answer)
{
    const auto windows = QApplication::topLevelWidgets();
    const auto window = std::find_if(windows.begin(), windows.end(), [](QWidget *widget) {
        return qobject_cast<WindowMain *>(widget) != nullptr;
    });
    Q_ASSERT(window != windows.end());
    auto *timer = new QTimer(*window);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *widget = find();
        if (!widget && waited->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        if (widget)
            answer(widget);
    });
    timer->start(10);
}

inline void whenModalOpens(std::function<void(QWidget *)> answer)
{
    whenOpened([] { return QApplication::activeModalWidget(); }, std::move(answer));
}

inline void whenPopupOpens(std::function<void(QWidget *)> answer)
{
    whenOpened([] { return QApplication::activePopupWidget(); }, std::move(answer));
}

// Walks the popup menu that opens next along `path`, the texts of its
// entries, as the keyboard does: Down until the entry is the active one,
// Right into a submenu, Return on the last. A missing entry closes every
// menu, so that the test fails instead of waiting on it.
inline void chooseFromMenu(const QStringList &path)
{
    whenPopupOpens([path](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        for (int step = 0; menu && step < path.size(); ++step) {
            const int entries = int(menu->actions().size());
            for (int key = 0; key <= entries; ++key) {
                if (menu->activeAction() && menu->activeAction()->text() == path.at(step))
                    break;
                QTest::keyClick(menu, Qt::Key_Down);
            }
            if (!menu->activeAction() || menu->activeAction()->text() != path.at(step)) {
                qWarning("no entry %s", qPrintable(path.at(step)));
                break;
            }
            if (step + 1 == path.size()) {
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            QTest::keyClick(menu, Qt::Key_Right);
            auto *submenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            menu = submenu != menu ? submenu : nullptr;
        }
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    });
}

// What a message box showed.
struct BoxSeen
{
    bool opened = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// Answers the next modal message box with `answer`, noting in `seen` (when
// given) what it showed. Buttons are found by their role, never by their
// text, which follows the toolkit's translations.
// How a test answers a message box, also as a column of a data table.
using BoxAnswer = std::function<void(QMessageBox *)>;
Q_DECLARE_METATYPE(BoxAnswer)

inline void answerBox(BoxSeen *seen, BoxAnswer answer)
{
    whenOpened([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
               [=](QWidget *widget) {
                   auto *box = static_cast<QMessageBox *>(widget);
                   if (seen)
                       *seen = {true, box->icon(), box->windowTitle(), box->text()};
                   answer(box);
               });
}

inline BoxAnswer clicking(QMessageBox::StandardButton button)
{
    return [button](QMessageBox *box) {
        QAbstractButton *clicked = box->button(button);
        QVERIFY2(clicked, "the box has the button");
        clicked->click();
    };
}

// The program's own boxes are answered by their buttons' texts, which are
// the program's, not the toolkit's.
inline BoxAnswer clickingText(const QString &text)
{
    return [text](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable("the box has no button " + text));
    };
}

inline BoxAnswer pressingEscape()
{
    return [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); };
}

// Answers the next message box, also one asked while a window is being made,
// when windowtest.h's whenOpened has no window yet to go with: the button
// whose text is `button`, or the standard button `standard`.
inline QTimer *answerAnyBox(QObject *owner, BoxSeen *seen, const QString &button,
                            QMessageBox::StandardButton standard = QMessageBox::NoButton)
{
    auto *timer = new QTimer(owner);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box && waited->elapsed() < 5000)
            return;
        timer->stop();
        if (!box)
            return;
        if (seen)
            *seen = {true, box->icon(), box->windowTitle(), box->text()};
        if (standard != QMessageBox::NoButton) {
            QAbstractButton *clicked = box->button(standard);
            if (!clicked) {
                box->reject();
                QFAIL(qPrintable("the box has not that button: " + box->text()));
            }
            clicked->click();
            return;
        }
        for (QAbstractButton *candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        }
        QFAIL("the box has no such button");
    });
    timer->start(10);
    return timer;
}

// Day `day` of the period the grid shows, from 1: the day of the month for
// a calendar month.
inline QDoubleSpinBox *hoursCell(const WindowMain &window, int day)
{
    const GridCell cell = periodDayCell(window.tableWidget->period(), day - 1);
    return qobject_cast<QDoubleSpinBox *>(
        window.tableWidget->cellWidget(cell.row + 1, cell.column));
}

inline QTableWidgetItem *dayItem(const WindowMain &window, int day)
{
    const GridCell cell = periodDayCell(window.tableWidget->period(), day - 1);
    return window.tableWidget->item(cell.row, cell.column);
}

// Types `net` as the slip's 实发工资 in the dialog of 工资条核对…, then
// closes it with 确定 or 取消.
inline void enterSlipNet(WindowMain &window, const QString &net, bool ok = true)
{
    whenModalOpens([=](QWidget *widget) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        auto *field = widget->findChild<QLineEdit *>("netLineEdit");
        QVERIFY(dialog && field);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, net);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
    window.paySlipCheckAction->trigger();
}

// The display texts in a fixed order: rates, hours, pay, total.
inline QStringList displayTexts(const WindowMain &window)
{
    return {window.singleLineEdit->text(),       window.doubleLineEdit->text(),
            window.threeLineEdit->text(),        window.singleHoursLineEdit->text(),
            window.doubleHoursLineEdit->text(),  window.threeHoursLineEdit->text(),
            window.singleSalaryLineEdit->text(), window.doubleSalaryLineEdit->text(),
            window.threeSalaryLineEdit->text(),  window.resultLabel->text()};
}

#endif // WINDOWTEST_H

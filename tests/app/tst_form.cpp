// Guards the window's form: the widgets the rest of the program reaches by name, their ranges
// and texts, the keyboard tab order, the menu and the icons read from the working directory.
#include "textfit.h"
#include "ui_UI.h"

#include <QtTest>

namespace {

// Serves both as the expected order of the Tab stops and as the set of names formOwner()
// recognises. A new field that takes the focus by Tab needs its name here, at its place in the
// walk, or tabOrder() fails.
const QStringList tabOrderNames = {
    "yearSpinBox",
    "monthSpinBox",
    "loadDataButton",
    "saveDataButton",
    "baseSpinBox",
    "overtimeBaseSpinBox",
    "workingYearSpinBox",
    "typeWorkerSpinBox",
    "fullWorkSpinBox",
    "otherAddSpinBox",
    "boardExpensesDoubleBox",
    "socialInsuranceDoubleBox",
    "subtractDoubleBox",
    "getResultButton",
    "tableWidget",
};

// Written as a code point, since in many fonts the character is hard to tell from the ASCII colon,
// which would fail the caption check.
const QChar fullWidthColon(0xFF1A);

// A spin box starts at its minimum and keeps the toolkit's stepping: no wrapping, and every
// keystroke that forms a value counts as a change.
QVariantMap spinBox(int minimum, int maximum, int singleStep)
{
    return {{"minimum", minimum},  {"maximum", maximum},  {"singleStep", singleStep},
            {"value", minimum},    {"wrapping", false},   {"keyboardTracking", true},
            {"prefix", QString()}, {"suffix", QString()}, {"specialValueText", QString()}};
}

// Deductions are entered as negative amounts, so zero is the top of the range.
QVariantMap deductionBox()
{
    return {{"decimals", 2},
            {"minimum", -9999999999.0},
            {"maximum", 0.0},
            {"singleStep", 50.0},
            {"value", 0.0},
            {"wrapping", false},
            {"keyboardTracking", true}};
}

// A display looks like a field, so Tab passes it by; a click still focuses it, to select and
// copy its text.
QVariantMap display()
{
    return {{"readOnly", true}, {"text", QString()}, {"focusPolicy", int(Qt::ClickFocus)}};
}

QVariantMap text(const QString &text)
{
    return {{"text", text}};
}

// A group box keeps its caption in the title property, while labels and buttons use text, hence
// two helpers.
QVariantMap title(const QString &title)
{
    return {{"title", title}};
}

// Of this font sameValue() compares the family, the point size, the weight and the bold flag; a
// difference in anything else passes.
QFont resultFont()
{
    QFont font(QStringLiteral("微软雅黑"), 20);
    font.setBold(true);
    return font;
}

// The caption and the result beside it must look the same, so both rows are built here and differ
// only in their text. An empty string stands for a result not yet calculated.
QVariantMap resultLine(const QString &text)
{
    return {{"text", text},
            {"sizePolicy", QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred)},
            {"font", resultFont()},
            {"alignment", int(Qt::AlignCenter)}};
}

// Streaming through QDebug also prints values that have no plain string form, such as fonts and
// size policies. The temporary stream ends with its statement, so the text is complete when it is
// returned.
QString debugText(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// Where the widget sits in its parent's layout, e.g. "formLayout row 0 label" or
// "horizontalLayout_2 item 3"; empty when the parent places it by geometry.
QString placeInLayout(QWidget *widget)
{
    // A widget without a parent gives an empty place, just as one whose parent has no layout does.
    QLayout *layout = widget->parentWidget() ? widget->parentWidget()->layout() : nullptr;
    if (!layout)
        return {};
    // The index of an item in a form layout doesn't tell its row or its side, so a form is asked
    // for both and the other layouts for the index alone.
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::SpanningRole;
        form->getWidgetPosition(widget, &row, &role);
        // The row stays negative when the form doesn't hold the widget, for instance when it is a
        // child that was never added to the layout.
        if (row < 0)
            return {};
        const char *roleName = role == QFormLayout::LabelRole   ? "label"
                               : role == QFormLayout::FieldRole ? "field"
                                                                : "spanning";
        return QString("%1 row %2 %3").arg(form->objectName()).arg(row).arg(roleName);
    }
    // indexOf() gives -1 for a widget the layout doesn't hold. The index counts spacers as well,
    // so inserting one moves the expected place of the widgets behind it.
    const int index = layout->indexOf(widget);
    return index < 0 ? QString() : QString("%1 item %2").arg(layout->objectName()).arg(index);
}

// The layout a widget carries, as "class name"; empty for none.
QString carriedLayout(QWidget *widget)
{
    QLayout *layout = widget->layout();
    if (!layout)
        return {};
    return QString("%1 %2").arg(layout->metaObject()->className(), layout->objectName());
}

// The expected value picks the way to compare, since the type read from a property can differ from
// the one written in the table.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    // QFont's own comparison weighs further attributes, which a widget can take over from its
    // parent or the application, so only what the table sets is compared.
    if (expected.userType() == QMetaType::QFont) {
        const QFont a = actual.value<QFont>();
        const QFont e = expected.value<QFont>();
        return a.family() == e.family() && a.pointSize() == e.pointSize() &&
               a.weight() == e.weight() && a.bold() == e.bold();
    }
    // An enum or flag property arrives as its own type: Qt::AlignCenter, 0x80 | 0x04, is compared
    // as 132 on both sides. Real int properties such as minimum skip this line and use the plain
    // comparison below.
    if (expected.userType() == QMetaType::Int && actual.userType() != QMetaType::Int)
        return actual.toInt() == expected.toInt(); // flags such as the alignment
    return actual == expected;
}

// The form widget that owns a focus widget (a spin box passes focus to its inner line edit).
QString formOwner(QWidget *widget)
{
    // The walk starts at the widget itself, so a button is recognised at once and an inner editor
    // one or more parents further up. The nearest listed name wins.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (tabOrderNames.contains(w->objectName()))
            return w->objectName();
    }
    // A stop outside the list is given by class and object name, so the failed comparison in
    // tabOrder() shows where Tab went. Null, when nothing has the focus, gets a text of its own.
    return widget
               ? QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName())
               : QString("no focus");
}

// The picture is one flat color, so iconColor() finds that color wherever it samples, even if the
// icon was scaled.
void writeIcon(const QString &path, const QColor &color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// Samples a pixel in the middle. The icon must have a picture, as a null pixmap has no pixel to
// read; the rows with missing files therefore test the pixmap for null instead.
QRgb iconColor(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

} // namespace

// The tests share no form: each builds its own window and Ui_MainWindow on the stack. What they
// share is the working directory of the process, which init() and cleanup() exchange around every
// test function and every data row.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void widgets_data();
    void widgets();
    void tabOrder();
    void windowAndMenu();
    void iconsFromWorkingDirectory_data();
    void iconsFromWorkingDirectory();
    void yearShowsFourDigits_data();
    void yearShowsFourDigits();

private:
    // Held by pointer so that init() can make a fresh directory for each row; it is null between
    // cleanup() and the next init().
    QTemporaryDir *workDir = nullptr;
    QString previousDir;
};

// The form looks its icons up relative to the working directory, so the change has to come before
// a test calls setupUi(). The new directory is empty, and a test that wants icons writes them
// itself. The old path is read before the change because cleanup() returns to it.
void TestForm::init()
{
    workDir = new QTemporaryDir;
    QVERIFY(workDir->isValid());
    previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir->path()));
}

void TestForm::cleanup()
{
    // Leaving comes before deleting: the destructor removes the directory from disk, and some
    // systems refuse to remove one that is still the current directory.
    QDir::setCurrent(previousDir);
    delete workDir;
    workDir = nullptr;
}

// A row is named after the widget's object name, and widgets() cuts the name at the first space,
// so a remark may follow it. A widget is described either by a geometry, relative to its parent,
// or by a place in a layout. The layout column is for containers, and its empty string demands
// that the widget carries none.
void TestForm::widgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // null when a layout places the widget
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantMap>("properties");

    // A default QRect is null, which makes widgets() skip the geometry. A position given by a
    // layout depends on the font and the style, so no fixed numbers could hold for it.
    const QRect byLayout;
    // The exact class is demanded, so a plain QTableWidget of the same size would fail. The grid
    // has to start without rows and columns.
    QTest::newRow("tableWidget") << "MonthGridWidget"
                                 << "centralwidget" << QRect(9, 40, 511, 481) << ""
                                 << "" << QVariantMap{{"rowCount", 0}, {"columnCount", 0}};

    // The strip ends flush with the grid below it: 11 + 509 and 9 + 511 both make 520.
    // yearShowsFourDigits() relies on the strip not reaching further right.
    QTest::newRow("layoutWidget") << "QWidget"
                                  << "centralwidget" << QRect(11, 11, 509, 25) << ""
                                  << "QHBoxLayout horizontalLayout_2" << QVariantMap();
    QTest::newRow("label_12") << "QLabel"
                              << "layoutWidget" << byLayout << "horizontalLayout_2 item 0"
                              << "" << text("年份：");
    // The Maximum policy makes the size hint the most the year field may take, so spare width goes
    // to its neighbours, and the minimum width of 40 bounds it from below.
    QVariantMap year = spinBox(2000, 3000, 1);
    year.insert("sizePolicy", QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed));
    year.insert("minimumSize", QSize(40, 0));
    QTest::newRow("yearSpinBox") << "QSpinBox"
                                 << "layoutWidget" << byLayout << "horizontalLayout_2 item 1"
                                 << "" << year;
    QTest::newRow("label_13") << "QLabel"
                              << "layoutWidget" << byLayout << "horizontalLayout_2 item 2"
                              << "" << text("月份：");
    // With the Minimum policy the size hint is the least width of the month field, which may grow,
    // unlike the year.
    QVariantMap month = spinBox(1, 12, 1);
    month.insert("sizePolicy", QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
    month.insert("minimumSize", QSize(40, 0));
    QTest::newRow("monthSpinBox") << "QSpinBox"
                                  << "layoutWidget" << byLayout << "horizontalLayout_2 item 3"
                                  << "" << month;
    QTest::newRow("loadDataButton") << "QPushButton"
                                    << "layoutWidget" << byLayout << "horizontalLayout_2 item 4"
                                    << "" << text("加载记录");
    QTest::newRow("saveDataButton") << "QPushButton"
                                    << "layoutWidget" << byLayout << "horizontalLayout_2 item 5"
                                    << "" << text("保存记录");

    // The three group boxes on the right form one column at x 526, with gaps of 4: 10 + 151 is 161
    // and the next starts at 165; 165 + 227 is 392 and the last starts at 396. That one ends at
    // 521, level with the grid's 40 + 481. A change of one height means moving those below it.
    QTest::newRow("baseSalaryGbox") << "QGroupBox"
                                    << "centralwidget" << QRect(526, 10, 262, 151) << ""
                                    << "" << title("基本工资信息");
    QTest::newRow("formLayoutWidget") << "QWidget"
                                      << "baseSalaryGbox" << QRect(4, 18, 254, 128) << ""
                                      << "QFormLayout formLayout" << QVariantMap();
    QTest::newRow("baseLabel") << "QLabel"
                               << "formLayoutWidget" << byLayout << "formLayout row 0 label"
                               << "" << text("基本工资：");
    // The start value is 1000 here and not 0, since the range begins there.
    QTest::newRow("baseSpinBox") << "QSpinBox"
                                 << "formLayoutWidget" << byLayout << "formLayout row 0 field"
                                 << "" << spinBox(1000, 1000000, 100);
    QTest::newRow("overtimeBaseLabel") << "QLabel"
                                       << "formLayoutWidget" << byLayout << "formLayout row 1 label"
                                       << "" << text("加班基数：");
    // Qt shows the special text in place of the number while the value is at the minimum, so the
    // untouched field reads 同基本工资 and not 0. A minimum other than 0 would tie the text to another
    // value.
    QVariantMap overtimeBase = spinBox(0, 1000000, 100);
    overtimeBase.insert("specialValueText", QStringLiteral("同基本工资"));
    QTest::newRow("overtimeBaseSpinBox (0 is the base salary)")
        << "QSpinBox"
        << "formLayoutWidget" << byLayout << "formLayout row 1 field"
        << "" << overtimeBase;
    QTest::newRow("singleLabel") << "QLabel"
                                 << "formLayoutWidget" << byLayout << "formLayout row 2 label"
                                 << "" << text("单倍一小时加班费：");
    QTest::newRow("singleLineEdit") << "QLineEdit"
                                    << "formLayoutWidget" << byLayout << "formLayout row 2 field"
                                    << "" << display();
    QTest::newRow("doubleLabel") << "QLabel"
                                 << "formLayoutWidget" << byLayout << "formLayout row 3 label"
                                 << "" << text("双倍一小时加班费：");
    QTest::newRow("doubleLineEdit") << "QLineEdit"
                                    << "formLayoutWidget" << byLayout << "formLayout row 3 field"
                                    << "" << display();
    QTest::newRow("threeLabel") << "QLabel"
                                << "formLayoutWidget" << byLayout << "formLayout row 4 label"
                                << "" << text("三倍一小时加班费：");
    QTest::newRow("threeLineEdit") << "QLineEdit"
                                   << "formLayoutWidget" << byLayout << "formLayout row 4 field"
                                   << "" << display();

    QTest::newRow("groupBox_2") << "QGroupBox"
                                << "centralwidget" << QRect(526, 165, 262, 227) << ""
                                << "" << title("加项");
    // The inner container keeps the same margins in all three boxes of the column: 4 at the left
    // and right, 18 above for the title and 5 below, here 18 + 204 = 222 of 227.
    QTest::newRow("formLayoutWidget_2") << "QWidget"
                                        << "groupBox_2" << QRect(4, 18, 254, 204) << ""
                                        << "QFormLayout formLayout_2" << QVariantMap();
    QTest::newRow("label") << "QLabel"
                           << "formLayoutWidget_2" << byLayout << "formLayout_2 row 0 label"
                           << "" << text("底薪：");
    QTest::newRow("baseSalaryLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 0 field"
        << "" << display();
    QTest::newRow("label_2") << "QLabel"
                             << "formLayoutWidget_2" << byLayout << "formLayout_2 row 1 label"
                             << "" << text("单倍加班费：");
    QTest::newRow("singleSalaryLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 1 field"
        << "" << display();
    QTest::newRow("label_3") << "QLabel"
                             << "formLayoutWidget_2" << byLayout << "formLayout_2 row 2 label"
                             << "" << text("双倍加班费：");
    QTest::newRow("doubleSalaryLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 2 field"
        << "" << display();
    QTest::newRow("label_4") << "QLabel"
                             << "formLayoutWidget_2" << byLayout << "formLayout_2 row 3 label"
                             << "" << text("三倍加班费：");
    QTest::newRow("threeSalaryLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 3 field"
        << "" << display();
    QTest::newRow("label_5") << "QLabel"
                             << "formLayoutWidget_2" << byLayout << "formLayout_2 row 4 label"
                             << "" << text("工龄奖：");
    // Rows 0 to 3 of this form are displays; the fields that can be edited begin here, and their
    // start value is 0.
    QTest::newRow("workingYearSpinBox")
        << "QSpinBox"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 4 field"
        << "" << spinBox(0, 1000000, 100);
    QTest::newRow("label_6") << "QLabel"
                             << "formLayoutWidget_2" << byLayout << "formLayout_2 row 5 label"
                             << "" << text("工种奖：");
    QTest::newRow("typeWorkerSpinBox")
        << "QSpinBox"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 5 field"
        << "" << spinBox(0, 1000000, 100);
    QTest::newRow("label_7") << "QLabel"
                             << "formLayoutWidget_2" << byLayout << "formLayout_2 row 6 label"
                             << "" << text("全勤奖：");
    QTest::newRow("fullWorkSpinBox")
        << "QSpinBox"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 6 field"
        << "" << spinBox(0, 1000000, 100);
    QTest::newRow("label_14") << "QLabel"
                              << "formLayoutWidget_2" << byLayout << "formLayout_2 row 7 label"
                              << "" << text("其他奖：");
    // The bound of 1,000,000,000 still fits the int a QSpinBox holds, whose limit is
    // 2,147,483,647; another factor of ten would not.
    QTest::newRow("otherAddSpinBox (bound a thousand times the other bonuses)")
        << "QSpinBox"
        << "formLayoutWidget_2" << byLayout << "formLayout_2 row 7 field"
        << "" << spinBox(0, 1000000000, 100);

    QTest::newRow("groupBox_3") << "QGroupBox"
                                << "centralwidget" << QRect(526, 396, 262, 125) << ""
                                << "" << title("减项");
    QTest::newRow("formLayoutWidget_3") << "QWidget"
                                        << "groupBox_3" << QRect(4, 18, 254, 102) << ""
                                        << "QFormLayout formLayout_3" << QVariantMap();
    QTest::newRow("label_8") << "QLabel"
                             << "formLayoutWidget_3" << byLayout << "formLayout_3 row 0 label"
                             << "" << text("伙食费：");
    // A plain QDoubleSpinBox could carry the same properties, so the class name is what tells the
    // field that turns a typed 450 into -450.00 from an ordinary one.
    QTest::newRow("boardExpensesDoubleBox")
        << "DeductionSpinBox"
        << "formLayoutWidget_3" << byLayout << "formLayout_3 row 0 field"
        << "" << deductionBox();
    QTest::newRow("label_9") << "QLabel"
                             << "formLayoutWidget_3" << byLayout << "formLayout_3 row 1 label"
                             << "" << text("社保费：");
    QTest::newRow("socialInsuranceDoubleBox")
        << "DeductionSpinBox"
        << "formLayoutWidget_3" << byLayout << "formLayout_3 row 1 field"
        << "" << deductionBox();
    QTest::newRow("label_10") << "QLabel"
                              << "formLayoutWidget_3" << byLayout << "formLayout_3 row 2 label"
                              << "" << text("其他费：");
    QTest::newRow("subtractDoubleBox")
        << "DeductionSpinBox"
        << "formLayoutWidget_3" << byLayout << "formLayout_3 row 2 field"
        << "" << deductionBox();

    QTest::newRow("leaveDeductionLabel")
        << "QLabel"
        << "formLayoutWidget_3" << byLayout << "formLayout_3 row 3 label"
        << "" << text("请假扣款：");
    // Unlike the three deductions above it, this one is a display, so it is missing from
    // tabOrderNames.
    QTest::newRow("leaveDeductionLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_3" << byLayout << "formLayout_3 row 3 field"
        << "" << display();

    // The bottom box spans the grid and the right column together: 10 + 778 is 788, and so is 526
    // + 262.
    QTest::newRow("groupBox") << "QGroupBox"
                              << "centralwidget" << QRect(10, 530, 778, 111) << ""
                              << "" << title("各加班时数");
    QTest::newRow("horizontalLayoutWidget") << "QWidget"
                                            << "groupBox" << QRect(240, 20, 511, 81) << ""
                                            << "QHBoxLayout horizontalLayout" << QVariantMap();
    QTest::newRow("label_15") << "QLabel"
                              << "horizontalLayoutWidget" << byLayout << "horizontalLayout item 0"
                              << "" << resultLine("计算结果：");
    // This is the one label without a colon at the end, so the caption check in widgets() leaves
    // it out by name.
    QTest::newRow("resultLabel (starts empty)")
        << "QLabel"
        << "horizontalLayoutWidget" << byLayout << "horizontalLayout item 1"
        << "" << resultLine(QString());
    QTest::newRow("getResultButton")
        << "QPushButton"
        << "horizontalLayoutWidget" << byLayout << "horizontalLayout item 2"
        << "" << QVariantMap{{"text", "计算"}, {"minimumSize", QSize(100, 40)}};
    QTest::newRow("formLayoutWidget_4") << "QWidget"
                                        << "groupBox" << QRect(10, 20, 181, 81) << ""
                                        << "QFormLayout formLayout_4" << QVariantMap();
    QTest::newRow("label_11") << "QLabel"
                              << "formLayoutWidget_4" << byLayout << "formLayout_4 row 0 label"
                              << "" << text("单倍：");
    QTest::newRow("singleHoursLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_4" << byLayout << "formLayout_4 row 0 field"
        << "" << display();
    QTest::newRow("label_16") << "QLabel"
                              << "formLayoutWidget_4" << byLayout << "formLayout_4 row 1 label"
                              << "" << text("双倍：");
    QTest::newRow("doubleHoursLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_4" << byLayout << "formLayout_4 row 1 field"
        << "" << display();
    QTest::newRow("label_17") << "QLabel"
                              << "formLayoutWidget_4" << byLayout << "formLayout_4 row 2 label"
                              << "" << text("三倍：");
    QTest::newRow("threeHoursLineEdit")
        << "QLineEdit"
        << "formLayoutWidget_4" << byLayout << "formLayout_4 row 2 field"
        << "" << display();
}

// Every other part of the program reaches these widgets by name and relies on their class,
// ranges and start values; a renamed, moved or re-ranged widget fails its own row here.
void TestForm::widgets()
{
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, place);
    QFETCH(QString, layout);
    QFETCH(QVariantMap, properties);
    // The tag "overtimeBaseSpinBox (0 is the base salary)" gives "overtimeBaseSpinBox". Without
    // the cut, a row with a remark would look for a widget of that whole name.
    const QString name = QString(QTest::currentDataTag()).section(' ', 0, 0);

    // The window is not shown, so the geometries read below are those setupUi() assigned.
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);

    // All matches are collected, because a search for one would hide a second widget of the same
    // name. The count must be checked before first(), which needs a list that isn't empty.
    const QList<QWidget *> found = window.findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QCOMPARE(widget->metaObject()->className(), qPrintable(className));
    QVERIFY(widget->parentWidget());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    if (!geometry.isNull())
        QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(placeInLayout(widget), place);
    QCOMPARE(carriedLayout(widget), layout);
    // Without explicit zeros a layout takes its margins from the style, which would shrink the
    // room inside the fixed container rectangles.
    if (widget->layout())
        QCOMPARE(widget->layout()->contentsMargins(), QMargins());

    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant actual = widget->property(qPrintable(it.key()));
        // A misspelt or absent property yields an invalid variant. sameValue() would turn that
        // into 0 and let it pass wherever 0 is expected, so validity is checked first.
        QVERIFY2(actual.isValid(), qPrintable(QString("no property %1").arg(it.key())));
        QVERIFY2(sameValue(actual, it.value()),
                 qPrintable(QString("%1 is %2, expected %3")
                                .arg(it.key(), debugText(actual), debugText(it.value()))));
    }
    // A caption's colon is the full-width one, as everywhere in the window.
    if (className == "QLabel" && name != "resultLabel")
        QVERIFY(widget->property("text").toString().endsWith(fullWidthColon));
}

// Tab walks the editable fields, then the grid, passing the read-only displays by; the year
// field holds the focus when the window first shows. The first stop is whichever focusable
// widget follows the window in the focus chain, so a grid created before the year field
// would take the first focus even with every tab link in place.
void TestForm::tabOrder()
{
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    window.show();
    // The first field gets the focus when the window becomes active, so reading the focus widget
    // earlier could find none.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The stop before the first Tab counts too, so fifteen names take fourteen key presses. The
    // count bounds the loop: if Tab gets stuck, the walk still ends, and the comparison shows the
    // repeated name.
    QStringList visited{formOwner(QApplication::focusWidget())};
    while (visited.size() < tabOrderNames.size()) {
        // The focus widget is asked for again each time, as the key has to go to the present stop.
        // The walk ends on reaching the grid, so how Tab moves between its cells plays no part.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << formOwner(QApplication::focusWidget());
    }
    QCOMPARE(visited, tabOrderNames);
}

void TestForm::windowAndMenu()
{
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);

    QCOMPARE(window.objectName(), QString("MainWindow"));
    QCOMPARE(window.windowTitle(), QString("工资计算"));
    // Size, minimum and maximum are equal, so the user can't resize the window and the fixed
    // rectangles stay valid. The lowest area ends at 530 + 111 = 641, and with the menu bar's 23
    // that makes 664 of 690, leaving 26 for the status bar.
    QCOMPARE(window.size(), QSize(800, 690));
    QCOMPARE(window.minimumSize(), QSize(800, 690));
    QCOMPARE(window.maximumSize(), QSize(800, 690));
    QCOMPARE(window.contextMenuPolicy(), Qt::NoContextMenu);

    QCOMPARE(window.centralWidget(), ui.centralwidget);
    // A layout here would move the areas away from their fixed geometry.
    QVERIFY(!ui.centralwidget->layout());
    QStringList areas;
    for (QObject *child : ui.centralwidget->children())
        areas << child->objectName();
    // Children come in order of creation, which doesn't matter here, so the names are sorted. The
    // list must match completely, which also catches a stray child without a name.
    areas.sort();
    QCOMPARE(areas, QStringList({"baseSalaryGbox", "groupBox", "groupBox_2", "groupBox_3",
                                 "layoutWidget", "tableWidget"}));

    QCOMPARE(window.menuBar(), ui.menubar);
    QCOMPARE(ui.menubar->objectName(), QString("menubar"));
    QCOMPARE(ui.menubar->geometry(), QRect(0, 0, 800, 23));
    QCOMPARE(ui.menubar->actions(),
             (QList<QAction *>{ui.fileMenu->menuAction(), ui.toolsMenu->menuAction(),
                               ui.menu->menuAction()}));
    QCOMPARE(ui.fileMenu->title(), QString("文件"));
    const QList<QAction *> fileEntries = ui.fileMenu->actions();
    // The separator counts as an entry. The size is checked before the indexed reads, since at()
    // must stay within the list.
    QCOMPARE(fileEntries.size(), 5);
    QVERIFY(fileEntries.at(3)->isSeparator());
    const struct
    {
        QAction *action;
        const char *name;
        QString text;
        QKeySequence shortcut;
    } fileActions[] = {
        {ui.loadAction, "loadAction", "加载记录…", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {ui.saveAction, "saveAction", "保存记录", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ui.saveAsAction, "saveAsAction", "另存为…",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {ui.quitAction, "quitAction", "退出", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (int i = 0; i < 4; ++i) {
        const auto &expected = fileActions[i];
        // Index 3 is the separator, so the first three actions sit at their own index and the
        // fourth at 4.
        QCOMPARE(fileEntries.at(i < 3 ? i : 4), expected.action);
        QCOMPARE(expected.action->objectName(), QString(expected.name));
        QCOMPARE(expected.action->text(), expected.text);
        QCOMPARE(expected.action->shortcut(), expected.shortcut);
    }
    QCOMPARE(ui.toolsMenu->title(), QString("工具"));
    const QList<QAction *> tools = ui.toolsMenu->actions();
    // Ten actions and three separators, at 2, 7 and 10. A new entry shifts the indexes of those
    // behind it, so the checks below have to move with it.
    QCOMPARE(tools.size(), 13);
    QCOMPARE(tools.at(0), ui.markHolidaysAction);
    QCOMPARE(tools.at(1), ui.autoMarkAction);
    QVERIFY(tools.at(2)->isSeparator());
    QCOMPARE(tools.at(3), ui.yearSummaryAction);
    QCOMPARE(tools.at(4), ui.paySlipCheckAction);
    QCOMPARE(tools.at(5), ui.taxSettingsAction);
    QCOMPARE(tools.at(6), ui.paySettingsAction);
    QVERIFY(tools.at(7)->isSeparator());
    QCOMPARE(tools.at(8), ui.exportPaySlipAction);
    QCOMPARE(tools.at(9), ui.printPaySlipAction);
    QVERIFY(tools.at(10)->isSeparator());
    QCOMPARE(tools.at(11), ui.dataFolderAction);
    QCOMPARE(tools.at(12), ui.openDataFolderAction);
    QCOMPARE(ui.paySlipCheckAction->objectName(), QString("paySlipCheckAction"));
    QCOMPARE(ui.paySlipCheckAction->text(), QString("工资条核对…"));
    QCOMPARE(ui.paySlipCheckAction->shortcut(), QKeySequence("Ctrl+K"));
    QCOMPARE(ui.dataFolderAction->objectName(), QString("dataFolderAction"));
    QCOMPARE(ui.dataFolderAction->text(), QString("数据文件夹…"));
    QCOMPARE(ui.openDataFolderAction->text(), QString("打开数据文件夹"));
    QCOMPARE(ui.markHolidaysAction->text(), QString("按法定节假日标记本月"));
    QCOMPARE(ui.markHolidaysAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    QCOMPARE(ui.autoMarkAction->text(), QString("新月份自动标记"));
    QVERIFY(ui.autoMarkAction->isCheckable());
    // The bare form leaves the entry unchecked.
    QVERIFY(!ui.autoMarkAction->isChecked());
    QCOMPARE(ui.yearSummaryAction->text(), QString("年度汇总…"));
    QCOMPARE(ui.yearSummaryAction->shortcut(), QKeySequence("Ctrl+Y"));
    QCOMPARE(ui.taxSettingsAction->objectName(), QString("taxSettingsAction"));
    QCOMPARE(ui.taxSettingsAction->text(), QString("个税设置…"));
    QCOMPARE(ui.taxSettingsAction->shortcut(), QKeySequence("Ctrl+Shift+T"));
    QCOMPARE(ui.paySettingsAction->objectName(), QString("paySettingsAction"));
    QCOMPARE(ui.paySettingsAction->text(), QString("请假与加班设置…"));
    QCOMPARE(ui.exportPaySlipAction->text(), QString("导出工资单 PDF…"));
    QCOMPARE(ui.exportPaySlipAction->shortcut(), QKeySequence("Ctrl+Shift+E"));
    QCOMPARE(ui.printPaySlipAction->text(), QString("打印工资单…"));
    // Print is the platform's standard key sequence, so the expected keys can differ between
    // systems, unlike the shortcuts spelled out above.
    QCOMPARE(ui.printPaySlipAction->shortcut(), QKeySequence::Print);

    QCOMPARE(ui.menu->objectName(), QString("menu"));
    QCOMPARE(ui.menu->parent(), ui.menubar);
    QCOMPARE(ui.menu->title(), QString("其他"));

    const QList<QAction *> entries = ui.menu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0), ui.aboutAction);
    QVERIFY(entries.at(1)->isSeparator());
    QCOMPARE(ui.aboutAction->objectName(), QString("aboutAction"));
    QCOMPARE(ui.aboutAction->parent(), &window);
    QCOMPARE(ui.aboutAction->text(), QString("关于"));
    QCOMPARE(ui.aboutAction->shortcut(), QKeySequence(Qt::Key_F1));

    QCOMPARE(window.statusBar(), ui.statusbar);
    QCOMPARE(ui.statusbar->objectName(), QString("statusbar"));
    QVERIFY(ui.statusbar->currentMessage().isEmpty());

    // F1 reaches the About entry while the window is active.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The spy must exist before the key is sent, or the signal would go uncounted. If a second
    // action held F1, Qt would treat the shortcut as ambiguous and not trigger this one, leaving
    // the count at 0.
    QSignalSpy triggered(ui.aboutAction, &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(triggered.count(), 1);

    // The window's own name, when it has one, is kept.
    QMainWindow named;
    // The name is set before setupUi(), which fills in MainWindow only for a window without one,
    // as the first check of this test shows.
    named.setObjectName("named");
    Ui_MainWindow namedUi;
    namedUi.setupUi(&named);
    QCOMPARE(named.objectName(), QString("named"));
}

void TestForm::iconsFromWorkingDirectory_data()
{
    QTest::addColumn<bool>("filesPresent");
    QTest::newRow("icon files in image/ are shown") << true;
    QTest::newRow("missing icon files show no icon") << false;
}

// The icons are plain files under image/ in the working directory, each on its own widget.
void TestForm::iconsFromWorkingDirectory()
{
    QFETCH(bool, filesPresent);
    // Three different colors catch icons put on the wrong widget: info.png on the button would
    // give green where blue is expected.
    const QColor planner(Qt::red), info(Qt::green), ok(Qt::blue);
    if (filesPresent) {
        // The path is relative to the fresh directory from init(), so image/ can't be left over
        // from an earlier row. The files are written before the form is built.
        QVERIFY(QDir().mkdir("image"));
        writeIcon("image/planner.png", planner);
        writeIcon("image/info.png", info);
        writeIcon("image/ok.png", ok);
    }

    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);

    if (filesPresent) {
        QCOMPARE(iconColor(window.windowIcon()), planner.rgb());
        QCOMPARE(iconColor(ui.aboutAction->icon()), info.rgb());
        QCOMPARE(iconColor(ui.getResultButton->icon()), ok.rgb());
    } else {
        // The icons keep their file names but have no picture to paint.
        QVERIFY(window.windowIcon().pixmap(16, 16).isNull());
        QVERIFY(ui.aboutAction->icon().pixmap(16, 16).isNull());
        QVERIFY(ui.getResultButton->icon().pixmap(16, 16).isNull());
    }
}

void TestForm::yearShowsFourDigits_data()
{
    QTest::addColumn<int>("year");
    // 2000 is also the start value, so this row shows the field as it first appears; 3000 is the
    // end of the range.
    QTest::newRow("the first year") << 2000;
    QTest::newRow("a year of wide digits") << 2888;
    QTest::newRow("the last year") << 3000;
}

// The year field once showed "20": the strip squeezed it below its own size,
// since the month and the buttons beside it could not give way.
void TestForm::yearShowsFourDigits()
{
    QFETCH(int, year);
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    window.show();
    // Being on screen is enough here, as no key is sent. Showing the window runs the layouts,
    // which give the field its real width.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ui.yearSpinBox->setValue(year);

    const auto *edit = ui.yearSpinBox->findChild<QLineEdit *>();
    QVERIFY(edit);
    // The text is complete even when the field is too narrow to show it, so this comparison alone
    // would pass for a cropped year. The next one has to find no problem with the editor in its
    // present size, and a problem's text would appear in the failure.
    QCOMPARE(edit->text(), QString::number(year));
    QCOMPARE(editProblem(ui.yearSpinBox, edit), QString());
    // The default style and font: nothing made smaller to fit.
    QCOMPARE(ui.yearSpinBox->font(), window.font());
    // Dropping the arrows would also make room for the digits, so their presence is checked along
    // with the font.
    QCOMPARE(ui.yearSpinBox->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    // The strip stays beside the grid, clear of the group boxes on the right.
    QVERIFY(ui.layoutWidget->geometry().right() <= ui.tableWidget->geometry().right());
    // The button's geometry is relative to the strip, its parent, so the strip's width is the
    // bound. It is the last item in the strip, so nothing else can stick out further right.
    QVERIFY(ui.saveDataButton->geometry().right() <= ui.layoutWidget->width());
}

// Widgets need a running application object, which this macro creates. The generated moc code is
// included below because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestForm)
#include "tst_form.moc"

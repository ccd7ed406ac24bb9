// Times the program's operations against floors measured in the same run and
// prints one table: operation, time per operation, floor, ratio, target and
// whether the ratio meets it.
//
// A floor is the least work that gives the user the same result, done with
// the toolkit directly: Base64 passes for the codec, a bare window with the
// program's form for the window (barewindow.h). The machines these run on are
// shared and noisy, so only the ratio counts (see compare()).
//
// A window operation is timed with the deletions it defers, on both sides;
// the layout and paint it leaves to the event loop cost the same on both
// sides and would only hide the difference, so they run untimed unless
// `salary-bench --with-paint` asks for them.
//
// The peak memory row starts salary-lifecycle as child processes (see there);
// the rows of `salary-record decode` start salary-record and its QtCore floor
// (decodefloor.cpp), the memory one through salary-peak (peak.cpp).
//
// Usage: salary-bench [--with-paint] [SCALE], SCALE multiplying the rounds.

#include "WindowMain.h"
#include "atomicwrite.h"
#include "barewindow.h"
#include "monthgrid.h"
#include "numbertext.h"
#include "pay.h"
#include "recordcodec.h"
#include "recordfilepricing.h"
#include "recordpricing.h"
#include "recoverykeeper.h"
#include "taxsettings.h"
#include "yearsummary.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// One batch: ns per operation.
using Sample = std::function<double()>;

struct Row
{
    QString operation;
    double measured;
    double floor;
    double ratio;
    double target;       // 0 for none
    bool memory = false; // KiB, not ns
};

// Whether a window operation's time includes the layout and paint it leaves
// to the event loop (salary-bench --with-paint).
bool withPaint = false;

// Runs what the window operations left to the event loop.
void settle()
{
    // Deferred deletions are only run when asked for outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

template <typename F> double timeBatch(int calls, F &&call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        call();
    return double(timer.nsecsElapsed()) / calls;
}

// One call of a window operation, timed with the deletions it defers (the
// window deletes its old cells at once, the bare table later).
template <typename F> double timeWindowCall(F &&call)
{
    const double time = timeBatch(1, [&] {
        call();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (withPaint)
            QCoreApplication::processEvents();
    });
    settle();
    return time;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Comparison
{
    double measured; // least ns per operation
    double floor;    // least ns per floor
    double ratio;    // median of the rounds' ratios
};

// Alternating batches of the operation and its floor, after a few unmeasured
// ones. The ratio is taken round by round, from two batches run next to each
// other, so that the load other programs put on the machine, which changes
// over seconds, weighs on both sides of each ratio alike.
Comparison compare(const Sample &operation, const Sample &floor, int rounds)
{
    for (int i = 0; i < 3; ++i) {
        operation();
        floor();
    }
    std::vector<double> measured;
    std::vector<double> floors;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            measured.push_back(operation());
            floors.push_back(floor());
        } else {
            floors.push_back(floor());
            measured.push_back(operation());
        }
        ratios.push_back(measured.back() / floors.back());
    }
    return {*std::min_element(measured.begin(), measured.end()),
            *std::min_element(floors.begin(), floors.end()), median(ratios)};
}

// A 31-day month of `year`, January or March. The two months differ in every
// other value: the month, each of the fields, each day's hours and kind.
MonthRecord sampleMonth(int which, qint64 year)
{
    const qint64 w = which;
    NumberList fields{year,   qint64(1 + 2 * w), 5000 + 1000 * w, 100 + w,  200 + w, 300 + w,
                      50 + w, -120.5 - w,        -300.25 - w,     -10.0 - w};
    NumberList hours;
    NumberList kinds;
    for (int day = 1; day <= 31; ++day) {
        hours << (day % 9) * 0.5 + 0.5 + 5.0 * w;
        kinds << qint64((day + w) % 3 + 1);
    }
    MonthRecord record;
    record.insert(QStringLiteral("spinBox"), fields);
    record.insert(QStringLiteral("workingHoursList"), hours);
    record.insert(QStringLiteral("holidayInfo"), kinds);
    return record;
}

QByteArray readFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    return file.readAll();
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

// A record file and its layers, as the floors need them.
struct RecordFile
{
    MonthRecord record;
    QString name;
    QByteArray bytes;     // the file
    QByteArray tokens;    // the token list, the outer layer's content
    QByteArray text;      // the innermost bytes
    QByteArray innerText; // their Base64, the characters the tokens stand for
};

RecordFile recordFile(const MonthRecord &record, const QString &name)
{
    RecordFile file{record, name, cryption::encryption(record), {}, {}, {}};
    writeFile(name, file.bytes);
    file.tokens = QByteArray::fromBase64(file.bytes);
    file.text = unwrapRecordFile(file.bytes).value();
    file.innerText = file.text.toBase64();
    return file;
}

// The bare window's fields in the window's record order, found by name.
QList<QAbstractSpinBox *> fieldsOf(const BareWindow &bare, const WindowMain &window)
{
    QList<QAbstractSpinBox *> fields;
    for (const QAbstractSpinBox *field : window.sDSpinBoxs)
        fields << bare.findChild<QAbstractSpinBox *>(field->objectName());
    return fields;
}

// The texts a recomputation writes, in the window's widgets and the bare one's.
QList<QLineEdit *> resultDisplays(const Ui_MainWindow &form)
{
    return {form.singleHoursLineEdit,  form.doubleHoursLineEdit,  form.threeHoursLineEdit,
            form.singleSalaryLineEdit, form.doubleSalaryLineEdit, form.threeSalaryLineEdit};
}

// The total, then the line of the tax and take-home pay under it.
QStringList resultTexts(const WindowMain &window)
{
    QStringList texts;
    for (const QLineEdit *display : resultDisplays(window))
        texts << display->text();
    return texts << window.resultLabel->text() << window.takeHomeLabel->text();
}

void setResultTexts(BareWindow &bare, const QStringList &texts)
{
    const QList<QLineEdit *> displays = resultDisplays(bare);
    for (int i = 0; i < displays.size(); ++i)
        displays.at(i)->setText(texts.at(i));
    bare.resultLabel->setText(texts.at(displays.size()));
    bare.takeHomeLabel->setText(texts.at(displays.size() + 1));
}

// The values of a record on the bare window, with no handler behind them.
void setValues(BareWindow &bare, const QList<QAbstractSpinBox *> &fields, const MonthRecord &record,
               const std::array<QColor, 3> &colors)
{
    const NumberList &values = *record.find(QStringLiteral("spinBox"));
    for (int i = 0; i < fields.size(); ++i) {
        if (auto *whole = qobject_cast<QSpinBox *>(fields.at(i)))
            whole->setValue(int(numberValue(values.at(i))));
        else
            static_cast<QDoubleSpinBox *>(fields.at(i))->setValue(numberValue(values.at(i)));
    }
    const NumberList &hours = *record.find(QStringLiteral("workingHoursList"));
    const NumberList &kinds = *record.find(QStringLiteral("holidayInfo"));
    for (int day = 0; day < bare.hoursCells.size(); ++day) {
        bare.hoursCells.at(day)->setValue(numberValue(hours.at(day)));
        bare.dayItems.at(day)->setBackground(
            colors.at(std::size_t(numberValue(kinds.at(day))) - 1));
    }
}

// Peak resident memory of one run of salary-lifecycle, in KiB, in a fresh
// working directory: no config.txt, no data/.
long peakMemory(const QStringList &arguments)
{
    QTemporaryDir directory;
    QProcess run;
    run.setWorkingDirectory(directory.path());
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(SALARY_LIFECYCLE), arguments);
    bool read = false;
    const long peak = run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit &&
                              run.exitCode() == 0
                          ? run.readAllStandardOutput().trimmed().toLong(&read)
                          : 0;
    if (!read)
        qFatal("salary-lifecycle %s did not start and close cleanly",
               qPrintable(arguments.value(0)));
    return peak;
}

// Wall time of one run of `program`, its output thrown away, in ns.
double runTime(const QString &program, const QStringList &arguments)
{
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    run.start(program, arguments);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0)
        qFatal("%s did not run cleanly", qPrintable(program));
    return double(timer.nsecsElapsed());
}

// Peak resident memory of one run of `program`, in KiB, measured by
// salary-peak (see there).
long runPeak(const QString &program, const QStringList &arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QStringLiteral(SALARY_PEAK), QStringList{program} + arguments);
    bool read = false;
    const long peak = run.waitForFinished(60000) && run.exitCode() == 0
                          ? run.readAllStandardOutput().trimmed().toLong(&read)
                          : 0;
    if (!read)
        qFatal("%s did not run cleanly", qPrintable(program));
    return peak;
}

// A month whose hours list runs on until its record file is about `bytes`
// long: the file has 48 bytes for every 3 characters of the record literal.
MonthRecord longMonth(const MonthRecord &month, qsizetype bytes)
{
    MonthRecord record = month;
    NumberList hours;
    qsizetype literal = recordLiteral(record).size();
    for (int i = 0; literal < bytes / 16; ++i) {
        const double value = (i % 48) * 0.5;
        hours << value;
        literal += shortestText(value).size() + 2;
    }
    record.insert(QStringLiteral("workingHoursList"), hours);
    return record;
}

QString formatTime(double ns)
{
    if (ns >= 1e6)
        return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
    return QString::number(ns / 1e3, 'f', ns >= 1e5 ? 0 : 1) + QStringLiteral(" µs");
}

QString formatMemory(double kib)
{
    return QString::number(kib / 1024, 'f', 1) + QStringLiteral(" MiB");
}

void printTable(const QList<Row> &rows)
{
    std::printf("| operation | measured | floor | ratio | target | result |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row &row : rows) {
        const auto amount = [&](double value) {
            return row.memory ? formatMemory(value) : formatTime(value);
        };
        const double ratio = row.ratio;
        QString target = QStringLiteral("none");
        QString result = QStringLiteral("-");
        if (row.target > 0) {
            target = QStringLiteral("at most ") + QString::number(row.target);
            result = ratio <= row.target ? QStringLiteral("pass") : QStringLiteral("MISS");
        }
        const QString line = QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                                 .arg(row.operation, amount(row.measured), amount(row.floor),
                                      QString::number(ratio, 'f', 2), target, result);
        std::fputs(line.toUtf8().constData(), stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's warnings (no runtime directory, no size hints)
    // would break up the table; salary-lifecycle inherits this too.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "default.warning=false");
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    withPaint = arguments.removeAll(QStringLiteral("--with-paint")) > 0;
    const int scale = std::max(1, arguments.value(0).toInt());

    QTemporaryDir directory;
    QDir::setCurrent(directory.path());

    // The window under test, with a freshly built grid, and the bare one.
    WindowMain window;
    window.show();
    settle();
    const GridLook look = GridLook::of(window);
    BareWindow bare(look);
    bare.show();
    const std::array<QColor, 3> colors{MonthGridWidget::colorOf(DayKind::Single),
                                       MonthGridWidget::colorOf(DayKind::Double),
                                       MonthGridWidget::colorOf(DayKind::Triple)};
    const QList<QAbstractSpinBox *> bareFields = fieldsOf(bare, window);

    const RecordFile files[] = {recordFile(sampleMonth(0, 2024), QStringLiteral("a.gbd")),
                                recordFile(sampleMonth(1, 2023), QStringLiteral("b.gbd")),
                                recordFile(sampleMonth(1, 2024), QStringLiteral("c.gbd"))};
    const RecordFile &first = files[0];
    const int year = int(numberValue(first.record.find(QStringLiteral("spinBox"))->at(0)));
    const int month = int(numberValue(first.record.find(QStringLiteral("spinBox"))->at(1)));
    if (!window.loadData(first.name) || monthLength(year, month) != 31)
        qFatal("the sample record does not load as a 31-day month");
    bare.fillGrid(year, month);
    setValues(bare, bareFields, first.record, colors);
    settle();

    std::printf(
        "Qt %s, platform %s; times are the least of %d to %d rounds, ratios the\n"
        "median of each round's ratio; window operations %s the layout and paint they leave\n"
        "to the event loop; memory is the least of 5 runs.\n\n",
        qVersion(), qPrintable(QGuiApplication::platformName()), 60 * scale, 150 * scale,
        withPaint ? "with" : "without");
    QList<Row> rows;
    const auto add = [&](const QString &operation, const Sample &measured, const Sample &floor,
                         double target, int rounds) {
        const Comparison comparison = compare(measured, floor, rounds * scale);
        rows << Row{operation, comparison.measured, comparison.floor, comparison.ratio, target};
    };

    // The codec: 31-day record files of about 7 KB.
    constexpr int codecCalls = 50;
    add(
        QStringLiteral("decode a 31-day record file (`cryption::decryption`)"),
        [&] {
            return timeBatch(codecCalls, [&] {
                if (!cryption::decryption(first.bytes))
                    qFatal("decoding failed");
            });
        },
        [&] {
            return timeBatch(codecCalls, [&] {
                if (QByteArray::fromBase64(first.bytes).size() +
                        QByteArray::fromBase64(first.innerText).size() ==
                    0)
                    qFatal("decoding failed");
            });
        },
        3, 150);
    // The record as the window captures it, which encodes to the same file.
    const MonthRecord shown = window.saveData();
    if (cryption::encryption(shown) != first.bytes)
        qFatal("the window's record does not encode to the sample file");
    add(
        QStringLiteral("encode a 31-day record (`cryption::encryption`)"),
        [&] {
            return timeBatch(codecCalls, [&] {
                if (cryption::encryption(shown).isEmpty())
                    qFatal("encoding failed");
            });
        },
        [&] {
            return timeBatch(codecCalls, [&] {
                if (first.text.toBase64().size() + first.tokens.toBase64().size() == 0)
                    qFatal("encoding failed");
            });
        },
        3, 150);

    // The window: one call per batch.
    add(
        QStringLiteral("month rebuild (`tableWidgetContentUpdate`)"),
        [&] { return timeWindowCall([&] { window.tableWidgetContentUpdate(); }); },
        [&] { return timeWindowCall([&] { bare.fillGrid(year, month); }); }, 1.25, 100);

    // A recomputation as the user starts it, by changing one day's hours;
    // the floor makes the same change on a bare cell and writes the texts
    // the window wrote for the same hours.
    window.loadData(first.name);
    bare.fillGrid(year, month);
    setValues(bare, bareFields, first.record, colors);
    const GridCell firstDay = dayCell(year, month, 1);
    auto *const windowCell = qobject_cast<QDoubleSpinBox *>(
        window.tableWidget->cellWidget(firstDay.row + 1, firstDay.column));
    QDoubleSpinBox *const bareCell = bare.hoursCells.first();
    const double hoursBefore = windowCell->value();
    std::array<QStringList, 2> texts;
    for (int state : {1, 0}) {
        windowCell->setValue(hoursBefore + 0.5 * state);
        texts[std::size_t(state)] = resultTexts(window);
    }
    int windowState = 0;
    int bareState = 0;
    add(
        QStringLiteral("`getResult` on a 31-day month, by a change of one day's hours"),
        [&] {
            windowState = 1 - windowState;
            return timeWindowCall([&] { windowCell->setValue(hoursBefore + 0.5 * windowState); });
        },
        [&] {
            bareState = 1 - bareState;
            return timeWindowCall([&] {
                bareCell->setValue(hoursBefore + 0.5 * bareState);
                double sum = 0;
                for (const QDoubleSpinBox *cell : bare.hoursCells)
                    sum += cell->value();
                if (sum < 0)
                    qFatal("negative hours");
                setResultTexts(bare, texts[std::size_t(bareState)]);
            });
        },
        1.5, 100);

    // The timer's write of unsaved work, off the keystroke's path; the floor
    // captures the month, encodes it and writes it the same way, flushed to
    // the disk, which is most of the time of both.
    if (!window.holdsUnsavedWork())
        qFatal("the window holds no unsaved work to keep");
    const QString recoveryFloorFile = QDir::current().filePath(QStringLiteral("floor.gbd"));
    add(
        QStringLiteral("write the unsaved month to the recovery file (`RecoveryKeeper::writeNow`)"),
        [&] { return timeBatch(1, [&] { window.recoveryKeeper()->writeNow(); }); },
        [&] {
            return timeBatch(1, [&] {
                if (!writeFileAtomically(recoveryFloorFile,
                                         cryption::encryption(window.saveData())))
                    qFatal("writing failed");
            });
        },
        1.25, 60);

    // Loads alternate between two months, so every value changes every time;
    // the floor reads the file too.
    const auto addLoad = [&](const QString &operation, const RecordFile &other, double target) {
        const RecordFile *const pair[] = {&first, &other};
        int shownFile = 0;
        int bareFile = 0;
        add(
            operation,
            [&, pair] {
                shownFile = 1 - shownFile;
                return timeWindowCall([&] {
                    if (!window.loadData(pair[shownFile]->name))
                        qFatal("loading failed");
                });
            },
            [&, pair] {
                bareFile = 1 - bareFile;
                const RecordFile &file = *pair[bareFile];
                const auto &fields = *file.record.find(QStringLiteral("spinBox"));
                return timeWindowCall([&] {
                    const QByteArray bytes = readFile(file.name);
                    if (QByteArray::fromBase64(bytes).size() +
                            QByteArray::fromBase64(file.innerText).size() ==
                        0)
                        qFatal("decoding failed");
                    bare.fillGrid(int(numberValue(fields.at(0))), int(numberValue(fields.at(1))));
                    setValues(bare, bareFields, file.record, colors);
                });
            },
            target, 100);
    };
    // A new year and a new month rebuild the grid once, like the floor.
    addLoad(QStringLiteral("`loadData` of a 31-day record whose every value differs"), files[1],
            1.25);
    addLoad(QStringLiteral("`loadData` as above, but the year is the same"), files[2], 0);

    // Pricing without a window: the file read, decoded and priced, against the
    // file read and decoded.
    add(
        QStringLiteral("price a 31-day record file without a window (`priceRecordFile`)"),
        [&] {
            return timeBatch(codecCalls, [&] {
                if (!priceRecordFile(first.name))
                    qFatal("pricing failed");
            });
        },
        [&] {
            return timeBatch(codecCalls, [&] {
                if (!cryption::decryption(readFile(first.name)))
                    qFatal("decoding failed");
            });
        },
        1.5, 150);

    // A summary of a folder of 1,000 files, against reading and decoding them.
    constexpr int summaryFiles = 1000;
    QDir().mkdir(QStringLiteral("year"));
    QStringList yearFiles;
    for (int i = 0; i < summaryFiles; ++i) {
        yearFiles << QStringLiteral("year/%1.gbd").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(yearFiles.last(), files[i % 3].bytes);
    }
    add(
        QStringLiteral("summary of a folder of 1,000 record files (`priceRecordFiles`, "
                       "`YearSummary`)"),
        [&] {
            return timeBatch(1, [&] {
                const auto priced = priceRecordFiles(recordFilesIn({QStringLiteral("year")}));
                const YearSummary summary(priced.value());
                if (summary.rows().size() != summaryFiles || summary.totals().total.isEmpty())
                    qFatal("the summary lost a file");
            });
        },
        [&] {
            return timeBatch(1, [&] {
                for (const QString &name : yearFiles) {
                    if (!cryption::decryption(readFile(name)))
                        qFatal("decoding failed");
                }
            });
        },
        1.5, 20);

    // The income tax of a year of twelve record files, with the settings of
    // tax.ini beside them, against pricing the same files.
    QDir().mkdir(QStringLiteral("taxyear"));
    QStringList taxYearFiles;
    for (int month = 1; month <= 12; ++month) {
        MonthRecord record = sampleMonth(month % 2, 2025);
        NumberList fields = *record.find(QStringLiteral("spinBox"));
        fields[1] = qint64(month);
        record.insert(QStringLiteral("spinBox"), fields);
        taxYearFiles << QStringLiteral("taxyear/2025-%1.gbd").arg(month, 2, 10, QLatin1Char('0'));
        writeFile(taxYearFiles.last(), cryption::encryption(record));
    }
    writeFile(QStringLiteral("taxyear/tax.ini"),
              "[2025]\nspecial_deductions=2000\npretax=meal,social\nannual_bonus_month=12\n");
    add(
        QStringLiteral("income tax of a year of 12 record files (`YearSummary::setTaxSettings`), "
                       "against pricing them"),
        [&] {
            return timeBatch(10, [&] {
                YearSummary summary(priceRecordFiles(taxYearFiles).value(), 2025);
                summary.setTaxSettings(TaxSettingsFile::read(QStringLiteral("taxyear/tax.ini")));
                if (summary.rows().size() != 12 || !summary.rows().last().tax->computed())
                    qFatal("the tax of the year is missing");
            });
        },
        [&] {
            return timeBatch(10, [&] {
                if (priceRecordFiles(taxYearFiles).value().size() != 12)
                    qFatal("pricing failed");
            });
        },
        1.2, 100);

    // The window in a data folder of 1,000 record files over five years, and
    // one in an empty folder, each showing January 2024 from its own file.
    // Each is made in a working directory of its own, whose "data" folder
    // it takes.
    const auto windowIn = [&](const QString &home, int files) {
        QDir().mkpath(home + QStringLiteral("/data"));
        const QString data = QDir(home).absoluteFilePath(QStringLiteral("data"));
        for (int i = 0; i < files; ++i) {
            const int fileYear = 2020 + i % 5;
            const int fileMonth = 1 + i / 5 % 12;
            MonthRecord record = sampleMonth(i % 2, fileYear);
            NumberList fields = *record.find(QStringLiteral("spinBox"));
            fields[1] = qint64(fileMonth);
            record.insert(QStringLiteral("spinBox"), fields);
            writeFile(data + QStringLiteral("/%1-%2-%3.gbd")
                                 .arg(QString::number(fileYear),
                                      QString::number(fileMonth).rightJustified(2, u'0'),
                                      QString::number(i).rightJustified(4, u'0')),
                      cryption::encryption(record));
        }
        const QString month = data + QStringLiteral("/2024-01.gbd");
        writeFile(month, first.bytes);
        const QString before = QDir::currentPath();
        QDir::setCurrent(home);
        auto shown = std::make_unique<WindowMain>();
        QDir::setCurrent(before);
        shown->show();
        shown->loadRecordFile(month);
        settle();
        if (shown->dataFileName() != month || shown->dataDirectory != data)
            qFatal("the window does not show the month of its data folder");
        return shown;
    };
    const std::unique_ptr<WindowMain> inFullFolder =
        windowIn(QDir::current().absoluteFilePath(QStringLiteral("fullhome")), 1000);
    const std::unique_ptr<WindowMain> inEmptyFolder =
        windowIn(QDir::current().absoluteFilePath(QStringLiteral("emptyhome")), 0);
    // The save command writes the month's own file without a dialog.
    const auto save = [](WindowMain &saving) {
        return timeWindowCall([&] {
            if (!saving.selectSaveDataFileName())
                qFatal("saving failed");
        });
    };
    add(
        QStringLiteral("save in a data folder of 1,000 record files over 5 years, against a save "
                       "in an empty folder (`selectSaveDataFileName`)"),
        [&] { return save(*inFullFolder); }, [&] { return save(*inEmptyFolder); }, 1.2, 60);

    // A month without a file, in that folder: the months alternate, and the
    // floor rebuilds the other month's grid and prices it once, the fields
    // set with their signals held.
    WindowMain &changing = *inFullFolder;
    const auto otherMonth = [&] { return changing.monthSpinBox->value() == 5 ? 6 : 5; };
    changing.yearSpinBox->setValue(2025);
    changing.monthSpinBox->setValue(5);
    settle();
    add(
        QStringLiteral("change to a month without a file in that folder, against the grid "
                       "rebuild and one pricing"),
        [&] {
            const int next = otherMonth();
            return timeWindowCall([&] { changing.monthSpinBox->setValue(next); });
        },
        [&] {
            const int next = otherMonth();
            return timeWindowCall([&] {
                {
                    const QSignalBlocker blocked(changing.monthSpinBox);
                    changing.monthSpinBox->setValue(next);
                }
                changing.tableWidgetContentUpdate();
                if (!priceRecord(changing.saveData()))
                    qFatal("pricing failed");
            });
        },
        1.1, 100);

    // salary-record as a whole process, libraries loaded and all.
    add(
        QStringLiteral("`salary-record decode` of a 31-day record file, as a whole process"),
        [&] {
            return runTime(QStringLiteral(SALARY_RECORD), {"decode", first.name});
        },
        [&] { return runTime(QStringLiteral(SALARY_DECODE_FLOOR), {first.name}); }, 1.3, 40);

    // Construction in the working directory, which has no config.txt.
    const QDate today = QDate::currentDate();
    add(
        QStringLiteral("construct and show the window, no recent file"),
        [&] {
            std::unique_ptr<WindowMain> constructed;
            const double time = timeWindowCall([&] {
                constructed = std::make_unique<WindowMain>();
                constructed->show();
            });
            constructed.reset();
            settle();
            return time;
        },
        [&] {
            std::unique_ptr<BareWindow> constructed;
            const double time = timeWindowCall([&] {
                constructed = std::make_unique<BareWindow>(look);
                constructed->fillGrid(today.year(), today.month());
                constructed->show();
            });
            constructed.reset();
            settle();
            return time;
        },
        1.2, 60);

    // Memory: the least of several runs, alternating.
    const QString lookArgument = QString::fromLatin1(look.toBytes().toBase64());
    long windowPeak = std::numeric_limits<long>::max();
    long barePeak = std::numeric_limits<long>::max();
    for (int run = 0; run < 5; ++run) {
        windowPeak = std::min(windowPeak, peakMemory({QStringLiteral("window")}));
        barePeak = std::min(barePeak, peakMemory({QStringLiteral("bare"), lookArgument}));
    }
    rows << Row{QStringLiteral("peak memory of `salary-calc` started and closed"),
                double(windowPeak),
                double(barePeak),
                double(windowPeak) / double(barePeak),
                1.1,
                true};

    // Memory of decoding a 10 MB record file, against the file's size; the
    // floor program's figure for the same file beside it.
    const QString largeName = QStringLiteral("large.gbd");
    writeFile(largeName, cryption::encryption(longMonth(first.record, 10 * 1024 * 1024)));
    const double largeSize = double(QFileInfo(largeName).size()) / 1024;
    long decodePeak = std::numeric_limits<long>::max();
    long floorPeak = std::numeric_limits<long>::max();
    for (int run = 0; run < 5; ++run) {
        decodePeak =
            std::min(decodePeak, runPeak(QStringLiteral(SALARY_RECORD), {"decode", largeName}));
        floorPeak = std::min(floorPeak, runPeak(QStringLiteral(SALARY_DECODE_FLOOR), {largeName}));
    }
    rows << Row{QStringLiteral("peak memory of `salary-record decode` of a %1 MiB record file, "
                               "against its size")
                    .arg(largeSize / 1024, 0, 'f', 1),
                double(decodePeak),
                largeSize,
                double(decodePeak) / largeSize,
                3,
                true};
    rows << Row{QStringLiteral("peak memory of the QtCore floor (read, two Base64 passes) of "
                               "the same file, against its size"),
                double(floorPeak),
                largeSize,
                double(floorPeak) / largeSize,
                0,
                true};

    printTable(rows);
    return 0;
}

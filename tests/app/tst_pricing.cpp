/*
 * Runs the same month records through the core's pricing functions and through a live WindowMain,
 * and requires equal texts. windowPay drives the window and returns a WindowPay, coreTexts puts a
 * MonthPay into the same order of texts, and RecordMaker adds seeded random records to the
 * handwritten rows. Two further tests set the widgets' ranges and rounding directly beside the
 * core's, and the last ones cover records and files that give no price. Where a test opens a
 * window, its WorkingDirectory is created first and so outlives it.
 */
#include "atomicwrite.h"
#include "money.h"
#include "monthfields.h"
#include "recordcodec.h"
#include "recordfilepricing.h"
#include "recordpricing.h"
#include "windowtest.h"

#include <QRandomGenerator>
#include <cmath>
#include <limits>

// The window shows the core's pricing of the month it holds, and a record
// file priced without a window (salary-record, the year summary) gives
// exactly the texts a freshly started window shows after loading it and
// pressing 计算. Each case is written to a file, a new window loads it in a
// fresh working directory, and its displays are compared with the core's
// pricing of the file's record and of the window's own. A fault in the
// core's model of a widget's range or rounding, the default kinds or the
// handling of short and long lists shows up as a row that differs.
class TestPricing : public QObject
{
    Q_OBJECT

private slots:
    void widgetsTakeTheCoreRanges();
    void windowShowsTheCorePricing_data();
    void windowShowsTheCorePricing();
    void spinBoxRounding_data();
    void spinBoxRounding();
    void everyThousandthRoundsAsTheSpinBoxes();
    void nonFiniteNumbersAreRefused_data();
    void nonFiniteNumbersAreRefused();
    void fileFailuresSayWhy();
};

// The data tables carry records inside QVariant, so the type is declared to the meta-type system
// here, at global scope and ahead of the first addColumn.
Q_DECLARE_METATYPE(MonthRecord)

namespace {

// An empty list still gives its key an entry, which is a different case from a record that lacks
// the key altogether.
MonthRecord monthRecord(const NumberList &fields, const NumberList &hours, const NumberList &kinds)
{
    return MonthRecord({{fieldsKey, fields}, {hoursKey, hours}, {kindsKey, kinds}});
}

// Ten values in the order of the window's fields: year, month, base, four whole numbers, three
// decimals. The literal types matter, because a RecordNumber can be an integer or a double: the
// zeros of the whole-number fields are qint64, those of the deductions double.
NumberList plainFields(qint64 year, qint64 month, qint64 base)
{
    return {year, month, base, qint64(0), qint64(0), qint64(0), qint64(0), 0.0, 0.0, 0.0};
}

NumberList repeated(const RecordNumber &number, int count)
{
    NumberList list;
    for (int i = 0; i < count; ++i)
        list << number;
    return list;
}

// Random records whose fields, hours and kinds lie inside and outside the
// window's ranges, of both number types, with short, exact and long lists.
class RecordMaker
{
public:
    // The seed fixes the whole sequence of draws, so the same records come out on each run.
    // Adding, removing or reordering a draw anywhere in the class changes the records made after
    // it.
    explicit RecordMaker(quint32 seed) : m_random(seed) {}

    MonthRecord make()
    {
        // A braced list is evaluated from left to right, which keeps the order of the draws fixed.
        NumberList fields{
            year(),         month(),           base(),      bonus(1000000), bonus(1000000),
            bonus(1000000), bonus(1000000000), deduction(), deduction(),    deduction()};
        if (chance(10))
            fields << number(5);
        // Keeps 0 to 9 values, so the list is too short for the ten fields even if an eleventh was
        // added above.
        if (chance(30))
            fields = fields.mid(0, int(m_random.bounded(10)));
        MonthRecord record;
        // The entries wait in a list so that they can be extended, swapped and dropped by position
        // before they go into the record.
        QList<QPair<QString, NumberList>> entries{
            {fieldsKey, fields}, {hoursKey, hours()}, {kindsKey, kinds()}};
        // Positions 0 to 3 put the extra key before, between or after the three lists.
        if (chance(20))
            entries.insert(int(m_random.bounded(4)), {QStringLiteral("note"), {qint64(1)}});
        // Has to come before the removal below, which can leave two entries and so no entries[2].
        // If the note was inserted, it may be one of the two swapped.
        if (chance(10))
            std::swap(entries[0], entries[2]);
        if (chance(40))
            entries.removeAt(int(m_random.bounded(entries.size())));
        // The overtime base and the leave, in some records, well formed or not.
        if (chance(3))
            entries.append({overtimeBaseKey, {overtimeBase()}});
        // Hours and kinds of leave are drawn in pairs, one of each per day. In about one of five
        // such records the kinds are then cut to three, so that the two lists can differ in
        // length.
        if (chance(3)) {
            NumberList leaveHours;
            NumberList leaveKinds;
            for (int day = listLength(); day > 0; --day) {
                leaveHours << (chance(3) ? hoursValue() : RecordNumber(0.0));
                leaveKinds << (chance(3) ? pick({qint64(1), qint64(2), qint64(3), qint64(4)})
                                         : kind());
            }
            entries.append({leaveHoursKey, leaveHours});
            entries.append({leaveKindsKey, chance(5) ? leaveKinds.mid(0, 3) : leaveKinds});
        }
        for (const auto &entry : entries)
            record.insert(entry.first, entry.second);
        return record;
    }

private:
    // True about once in inHowMany draws, so a larger number makes the case rarer.
    bool chance(int inHowMany) { return m_random.bounded(inHowMany) == 0; }

    // The choices must not be empty, since there would be no element to return.
    RecordNumber pick(const NumberList &choices)
    {
        return choices.at(int(m_random.bounded(choices.size())));
    }

    // A whole number from `low` to `high`, as an integer or as a double.
    RecordNumber number(qint64 low, qint64 high)
    {
        // The + 1 makes high inclusive: number(1, 3) takes the remainder by 3, 0 to 2, and adds 1.
        // low must not be above high.
        const qint64 value = low + qint64(m_random.generate64() % quint64(high - low + 1));
        // About a quarter of the whole numbers become doubles, so that both number types reach the
        // same fields.
        return chance(4) ? RecordNumber(double(value)) : RecordNumber(value);
    }
    RecordNumber number(qint64 high) { return number(0, high); }

    // A number with up to `digits` decimals between `low` and `high`.
    RecordNumber decimal(double low, double high, int digits)
    {
        // Draws 0 to digits decimals by choosing the power of ten. With a scale of 100, -12.3456
        // becomes -1235 / 100 = -12.35. The rounding can reach high itself, although the draw
        // before it stays below.
        const double scale = std::pow(10.0, m_random.bounded(digits + 1));
        return std::round((low + m_random.bounded(high - low)) * scale) / scale;
    }

    RecordNumber year()
    {
        // Values just outside 2000 to 3000, values on and beside a rounding tie, and values too
        // large for an int or for any integer type, which a careless conversion would wrap around.
        if (chance(3))
            return pick({qint64(1999), qint64(3001), qint64(0), qint64(-2024), 2024.5, 2025.5,
                         2023.49, qint64(1) << 40, -1e300, 1e300});
        return number(2000, 3000);
    }

    RecordNumber month()
    {
        if (chance(3))
            return pick({qint64(0), qint64(13), qint64(-1), 1.5, 2.5, 12.5, 0.49, qint64(100),
                         std::numeric_limits<qint64>::max()});
        return number(1, 12);
    }

    RecordNumber base()
    {
        if (chance(3))
            return pick({qint64(999), qint64(0), qint64(1000001), qint64(-5000), 1218.5, 4500.49,
                         1000.5, 1001.5, 3e9});
        return number(1000, 1000000);
    }

    RecordNumber bonus(qint64 high)
    {
        // The limit is exceeded by one, by a half and by far. The product is made in qint64: for a
        // high of 1000000000 it is 5000000000, more than an int holds.
        if (chance(4))
            return pick({qint64(-1), -0.5, 0.5, 1.5, qint64(high + 1), double(high) + 0.5,
                         qint64(5) * high, qint64(std::numeric_limits<int>::max()) + 1});
        return chance(2) ? RecordNumber(qint64(0)) : number(high);
    }

    RecordNumber deduction()
    {
        // Of the small values, -0.125 is exact in binary and so a true tie at two decimals, while
        // -0.005 and -0.015 are stored slightly off theirs.
        if (chance(4))
            return pick({0.0, -0.0, 150.5, qint64(-150), -0.005, -0.015, -0.125, -12.345, -1e10,
                         -9999999999.005, -9999999999.0, -1e15, 1e-7, -1e-7});
        return decimal(-5000, 0, 3);
    }

    RecordNumber overtimeBase()
    {
        if (chance(3))
            return pick({qint64(0), qint64(-1), 0.5, 1.5, 2690.5, qint64(1000001), 1e300});
        return number(0, 1000000);
    }

    RecordNumber hoursValue()
    {
        if (chance(3))
            return pick({7.25,  0.05,      0.15,       0.25,       0.35,  2.45,  0.1,
                         0.2,   0.3,       -1.0,       -0.04,      -0.05, -0.06, 24.0,
                         24.04, 24.05,     24.06,      25.0,       1e6,   -1e6,  23.95,
                         1e-5,  qint64(3), qint64(-1), qint64(30), 0.0,   -0.0});
        // Reaches below 0 and above 24, so ordinary draws leave the cell's range as well.
        return decimal(-2, 26, 2);
    }

    RecordNumber kind()
    {
        // 3.0000000000000004 is the next double after 3.0, so a comparison with a tolerance would
        // take it for kind 3. From 2 to the power 53 on, doubles no longer hold every integer, and
        // 1e20 does not fit a qint64.
        if (chance(5))
            return pick({qint64(0), qint64(4), qint64(-1), 1.0, 2.0, 3.0, 1.5, 3.0000000000000004,
                         qint64(1) << 53, 1e20});
        return number(1, 3);
    }

    // The upper bounds are exclusive: 0 to 2 entries, 28 to 31 as in a real month, 32 to 44 for a
    // list that is too long, and in two of five draws anything from 0 to 44.
    int listLength()
    {
        switch (m_random.bounded(5)) {
        case 0:
            return int(m_random.bounded(3));
        case 1:
            return int(m_random.bounded(28, 32));
        case 2:
            return int(m_random.bounded(32, 45));
        default:
            return int(m_random.bounded(45));
        }
    }

    NumberList hours()
    {
        NumberList list;
        const int length = listLength();
        for (int i = 0; i < length; ++i)
            list << (chance(2) ? RecordNumber(0.0) : hoursValue());
        return list;
    }

    NumberList kinds()
    {
        NumberList list;
        const int length = listLength();
        for (int i = 0; i < length; ++i)
            list << kind();
        return list;
    }

    QRandomGenerator m_random;
};

// When loaded is false the other members stay empty, whether the file could not be written or the
// window refused it.
struct WindowPay
{
    bool loaded = false;
    QStringList fields; // the ten field values as the widgets hold them
    QStringList texts;  // year, month, base pay and the displays
    MonthRecord held;   // the month the window holds after the load
};

// Both sides build their lists here, because the comparison goes by position.
QStringList payTexts(int year, int month, const QString &basePay, const QStringList &displays)
{
    return QStringList{QString::number(year), QString::number(month), basePay} + displays;
}

// Seventeen significant digits tell any two different doubles apart, so comparing these texts is
// as strict as comparing the numbers: 0.1 reads 0.10000000000000001, not 0.1.
QString valueText(double value)
{
    return QString::number(value, 'g', 17);
}

WindowPay windowPay(const MonthRecord &record)
{
    WorkingDirectory directory;
    const QString file = directory.filePath(QStringLiteral("month.gbd"));
    if (!writeFileAtomically(file, cryption::encryption(record)))
        return {};
    WindowMain window;
    WindowPay pay;
    pay.loaded = window.loadData(file);
    if (!pay.loaded)
        return pay;
    // The displays are read only after this click, so they show a calculation of the loaded month.
    window.getResultButton->click();
    for (const QAbstractSpinBox *field : window.sDSpinBoxs) {
        // The cast gives null for a box that is not a QSpinBox, and the other branch then relies
        // on it being a QDoubleSpinBox. A third type of field would need its own branch.
        if (const auto *whole = qobject_cast<const QSpinBox *>(field))
            pay.fields << valueText(whole->value());
        else
            pay.fields << valueText(static_cast<const QDoubleSpinBox *>(field)->value());
    }
    // The leave deduction is not among the displayTexts, so it is appended, in the last place that
    // coreTexts gives it too.
    pay.texts = payTexts(window.yearSpinBox->value(), window.monthSpinBox->value(),
                         window.baseSalaryLineEdit->text(),
                         displayTexts(window) << window.leaveDeductionLineEdit->text());
    pay.held = window.saveData();
    return pay;
}

// The core's texts as the window shows them: the amounts in the one form of
// money, the hours as they are.
QStringList coreTexts(const MonthPay &pay)
{
    // The order has to follow the window's displays: three rates, three sums of hours, three
    // amounts, the total and the leave deduction.
    return payTexts(pay.year, pay.month, shownAmount(pay.basePay),
                    {shownAmount(pay.rates[0]), shownAmount(pay.rates[1]),
                     shownAmount(pay.rates[2]), pay.hours[0], pay.hours[1], pay.hours[2],
                     shownAmount(pay.pay[0]), shownAmount(pay.pay[1]), shownAmount(pay.pay[2]),
                     shownAmount(pay.total), shownAmount(pay.leaveDeduction)});
}

} // namespace

void TestPricing::widgetsTakeTheCoreRanges()
{
    WorkingDirectory directory;
    WindowMain window;
    // Checked first because the loop indexes by fieldCount; a failed QCOMPARE leaves the test
    // before at() could run past the end.
    QCOMPARE(window.sDSpinBoxs.size(), fieldCount);
    for (int field = 0; field < fieldCount; ++field) {
        const FieldRange &range = fieldRanges[std::size_t(field)];
        const QAbstractSpinBox *box = window.sDSpinBoxs.at(field);
        if (const auto *whole = qobject_cast<const QSpinBox *>(box)) {
            // A QSpinBox has no decimals to compare, so the core's range must state 0 for it.
            QCOMPARE(range.decimals, 0);
            QCOMPARE(double(whole->minimum()), range.minimum);
            QCOMPARE(double(whole->maximum()), range.maximum);
        } else {
            const auto *decimal = static_cast<const QDoubleSpinBox *>(box);
            QCOMPARE(decimal->decimals(), range.decimals);
            QCOMPARE(decimal->minimum(), range.minimum);
            QCOMPARE(decimal->maximum(), range.maximum);
        }
    }
    const QDoubleSpinBox *cell = hoursCell(window, 1);
    QCOMPARE(cell->decimals(), hoursCellRange.decimals);
    QCOMPARE(cell->minimum(), hoursCellRange.minimum);
    QCOMPARE(cell->maximum(), hoursCellRange.maximum);
}

void TestPricing::windowShowsTheCorePricing_data()
{
    QTest::addColumn<MonthRecord>("record");

    const NumberList january = plainFields(2024, 1, 1000);
    // Days 1 to 5 are of kind 1 with 2 + 2.5 + 3 = 7.5 hours, and day 6 is of kind 2 with 8.
    QTest::newRow("worked example 1")
        << monthRecord({qint64(2024), qint64(1), qint64(1000), qint64(100), qint64(200),
                        qint64(300), qint64(0), -150.5, -320.25, 0.0},
                       {2.0, 2.5, 3.0, 0.0, 0.0, 8.0},
                       {qint64(1), qint64(1), qint64(1), qint64(1), qint64(1), qint64(2)});
    QTest::newRow("no hours keeps every cell at 0") << monthRecord(january, {}, {});
    QTest::newRow("short kinds keep the grid's defaults")
        << monthRecord(january, repeated(1.5, 31), {qint64(3), qint64(3)});
    // February 2023 has 28 days, so 12 of the 40 entries lie past its end.
    QTest::newRow("long lists are cut at the month's end")
        << monthRecord(plainFields(2023, 2, 4500), repeated(2.5, 40), repeated(qint64(3), 40));
    QTest::newRow("kinds 0 and 4 count nowhere")
        << monthRecord(january, repeated(3.0, 31), {qint64(0), qint64(4), qint64(1)});
    QTest::newRow("double kinds count as their kind")
        << monthRecord(january, repeated(1.0, 3), {1.0, 2.0, 3.0});
    QTest::newRow("hours tie 7.25 keeps 7.3") << monthRecord(january, {7.25, 0.05, 0.15}, {});
    QTest::newRow("hours beyond 0 to 24") << monthRecord(january, {-1.0, 25.0, 24.04, -0.04}, {});
    QTest::newRow("month 13 shows December")
        << monthRecord(plainFields(2024, 13, 2000), repeated(1.0, 31), {});
    // February 2000 has 29 days and February 1999 only 28, so the 29th entry counts only if the
    // year is corrected before the days are counted.
    QTest::newRow("year 1999 shows 2000")
        << monthRecord(plainFields(1999, 2, 2000), repeated(1.0, 29), {});
    QTest::newRow("base below the minimum")
        << monthRecord(plainFields(2024, 3, 10), repeated(8.0, 5), {});
    // To even, 2024.5 becomes 2024, 1.5 becomes 2 and 3.5 becomes 4. The hours cell differs: its
    // tie 7.25 goes to 7.3, away from zero.
    QTest::newRow("fractional whole-number fields round to even")
        << monthRecord({2024.5, 2.5, 1218.5, 0.5, 1.5, 2.5, 3.5, 0.0, 0.0, 0.0}, {1.0}, {});
    QTest::newRow("deductions beyond their range and decimals")
        << monthRecord({qint64(2024), qint64(5), qint64(3000), qint64(0), qint64(0), qint64(0),
                        qint64(0), 150.5, -0.005, -1e12},
                       {}, {});
    QTest::newRow("nine fields are no month")
        << monthRecord(plainFields(2024, 1, 1000).mid(0, 9), {}, {});
    MonthRecord withLeave = monthRecord(plainFields(2025, 7, 2175), repeated(2.0, 6), {});
    withLeave.insert(overtimeBaseKey, {qint64(3000)});
    withLeave.insert(leaveHoursKey, {8.0, 4.0, 0.5});
    withLeave.insert(leaveKindsKey, {qint64(1), qint64(2), qint64(3)});
    QTest::newRow("leave of three kinds and an overtime base") << withLeave;
    QTest::newRow("missing kinds are no month")
        << MonthRecord({{fieldsKey, january}, {hoursKey, {}}});

    // With the seed fixed, a failing row can be run again by its name and holds the same record.
    RecordMaker maker(20261217);
    for (int i = 0; i < 1000; ++i)
        QTest::addRow("random record %d", i) << maker.make();
}

void TestPricing::windowShowsTheCorePricing()
{
    QFETCH(MonthRecord, record);
    const WindowPay shown = windowPay(record);
    const std::optional<MonthPay> priced = priceRecord(record);
    // Refusing a record is a result too: the core must refuse exactly those the window does not
    // load. Such rows end at the return below, as there are no texts to compare.
    QCOMPARE(priced.has_value(), shown.loaded);
    if (!priced)
        return;
    QCOMPARE(coreTexts(*priced), shown.texts);
    // The window's record already holds corrected values, so pricing it must change nothing
    // further. A difference means that saving loses something or that correcting twice is not the
    // same as correcting once.
    QCOMPARE(coreTexts(*priceRecord(shown.held)), shown.texts);
    // Reached only for a record that was priced, which is what allows the entry to be used without
    // a check and read up to fieldCount.
    const NumberList &fields = *record.find(fieldsKey);
    // The fields are compared one by one as well, since the displays show sums and rounded amounts
    // in which a small difference could vanish.
    QStringList loaded;
    for (int field = 0; field < fieldCount; ++field)
        loaded << valueText(loadedFieldValue(MonthField(field), fields.at(field)));
    QCOMPARE(loaded, shown.fields);
}

void TestPricing::spinBoxRounding_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("kept");

    QTest::newRow("tie goes away from zero") << 7.25 << 7.3;
    QTest::newRow("0.05 is just above the tie") << 0.05 << 0.1;
    // The double nearest to 0.15 is about 0.14999999999999999, so one decimal gives 0.1, whereas
    // 7.25 is exact and a real tie.
    QTest::newRow("0.15 is just below the tie") << 0.15 << 0.1;
    QTest::newRow("negative goes to 0") << -0.04 << 0.0;
    QTest::newRow("above 24 stays at 24") << 24.06 << 24.0;
    QTest::newRow("24.04 rounds to 24") << 24.04 << 24.0;
}

void TestPricing::spinBoxRounding()
{
    QFETCH(double, given);
    QFETCH(double, kept);
    WorkingDirectory directory;
    WindowMain window;
    QDoubleSpinBox *cell = hoursCell(window, 1);
    cell->setValue(given);
    // Widget and core are each held to the written number, so a change that moved both alike would
    // still fail.
    QCOMPARE(cell->value(), kept);
    QCOMPARE(loadedHoursValue(given), kept);
}

// Hours from -1 to 25 and deductions from -30 to 1 in steps of a
// thousandth, and values just beside each: what an hours cell and a deduction
// box keep, against the core.
void TestPricing::everyThousandthRoundsAsTheSpinBoxes()
{
    WorkingDirectory directory;
    WindowMain window;
    QDoubleSpinBox *cell = hoursCell(window, 1);
    QDoubleSpinBox *deduction = window.boardExpensesDoubleBox;
    const FieldRange &deductionRange = fieldRanges[std::size_t(MonthField::Board)];
    // One loop serves both widgets, so each is also given values outside its own range, and the
    // clamping is compared along with the rounding. It makes 56001 steps of three values.
    for (int thousandths = -30000; thousandths <= 26000; ++thousandths) {
        const double exact = thousandths / 1000.0;
        // The neighbouring doubles fall on either side of a tie such as 7.25. The targets -100 and
        // 100 lie outside the loop's range, so the first always steps down and the second up.
        for (const double value :
             {exact, std::nextafter(exact, -100.0), std::nextafter(exact, 100.0)}) {
            cell->setValue(value);
            deduction->setValue(value);
            // The comparison is exact, with no tolerance, though 0.0 and -0.0 count as equal. The
            // message is built only for a mismatch, and QFAIL ends the test at the first one.
            if (cell->value() != loadedHoursValue(value) ||
                deduction->value() != decimalFieldValue(value, deductionRange))
                QFAIL(qPrintable(QStringLiteral("%1 kept as %2 and %3, the core says %4 and %5")
                                     .arg(valueText(value), valueText(cell->value()),
                                          valueText(deduction->value()),
                                          valueText(loadedHoursValue(value)),
                                          valueText(decimalFieldValue(value, deductionRange)))));
        }
    }
}

void TestPricing::nonFiniteNumbersAreRefused_data()
{
    QTest::addColumn<MonthRecord>("record");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    NumberList fields = plainFields(2024, 1, 1000);
    // Index 7 is the first of the three deductions.
    fields[7] = -infinity;
    QTest::newRow("infinite deduction") << monthRecord(fields, {}, {});
    // Built afresh so that the infinity is gone and NaN is the only bad number in the next row.
    fields = plainFields(2024, 1, 1000);
    fields[0] = nan;
    QTest::newRow("NaN year") << monthRecord(fields, {}, {});
    QTest::newRow("NaN hours") << monthRecord(plainFields(2024, 1, 1000), {1.0, nan}, {});
}

void TestPricing::nonFiniteNumbersAreRefused()
{
    QFETCH(MonthRecord, record);
    // No record file carries these, so no window has ever shown them.
    QVERIFY(!encodeRecordFile(record));
    // Pricing has to refuse by itself, because a record handed over in memory never passes through
    // the encoder.
    QVERIFY(!priceRecord(record));
}

void TestPricing::fileFailuresSayWhy()
{
    WorkingDirectory directory;
    const QString junk = directory.filePath(QStringLiteral("junk.gbd"));
    QVERIFY(writeFileAtomically(junk, "my notes"));
    // One variable serves all three calls. Each expects a different kind, so a value left over
    // from the call before would not pass.
    RecordFileFailure failure;
    QVERIFY(!priceRecordFile(junk, &failure));
    QCOMPARE(failure.kind, RecordFileFailure::NotRecordFile);
    QVERIFY(failure.reason.startsWith(junk + QStringLiteral(" is not a record file: ")));

    // This file is never created, so reading fails before its content can be judged.
    QVERIFY(!priceRecordFile(directory.filePath(QStringLiteral("missing.gbd")), &failure));
    QCOMPARE(failure.kind, RecordFileFailure::CannotRead);

    // The content decodes as a record, but with one field and neither hours nor kinds, which sets
    // this failure apart from the junk file's.
    const QString noMonth = directory.filePath(QStringLiteral("short.gbd"));
    QVERIFY(writeFileAtomically(noMonth,
                                cryption::encryption(MonthRecord({{fieldsKey, {qint64(2024)}}}))));
    QVERIFY(!priceRecordFile(noMonth, &failure));
    QCOMPARE(failure.kind, RecordFileFailure::NoMonth);
    QVERIFY(failure.reason.contains(QStringLiteral("holds no month")));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestPricing)
#include "tst_pricing.moc"

/*
 * Tests the text form of a MonthRecord in both directions, with recordLiteral writing and
 * readRecordLiteral parsing, and the comparisons of numbers and lists. The writer is checked
 * against exact strings, then used to check the reader: a value goes out and back, or parsed text
 * is written again in its one standard form. Refused text must also report the kind of error and
 * where it lies. Two notions of sameness are kept apart: identicalNumbers wants the same kind and
 * bits, while equalNumbers and equalLists compare values across integer and double.
 */
#include "monthrecord.h"

#include <QtTest>
#include <cstring>
#include <limits>

// QVariant carries these types from the _data slots to the tests, so they are declared before any
// column uses them.
Q_DECLARE_METATYPE(MonthRecord)
Q_DECLARE_METATYPE(RecordNumber)
Q_DECLARE_METATYPE(NumberList)

namespace {

// The outermost integers a record can hold. They serve the writing, reading and comparing tests,
// where conversion through double or a sign change would go wrong first.
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

} // namespace

class TestRecordLiteral : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWritersForm_data();
    void writesTheWritersForm();
    void readsBackEveryNumberExactly_data();
    void readsBackEveryNumberExactly();
    void readsNumbers_data();
    void readsNumbers();
    void acceptsWhitespaceBetweenSymbols_data();
    void acceptsWhitespaceBetweenSymbols();
    void rejects_data();
    void rejects();
    void repeatedKeyKeepsFirstPositionAndLaterList();
    void insertKeepsPositionsAmongManyKeys();
    void equalNumbers_data();
    void equalNumbers();
    void equalLists_data();
    void equalLists();
};

void TestRecordLiteral::writesTheWritersForm_data()
{
    QTest::addColumn<MonthRecord>("record");
    QTest::addColumn<QString>("literal");

    QTest::newRow("empty record") << MonthRecord() << "{}";
    QTest::newRow("empty list") << MonthRecord({{"a", {}}}) << "{'a': []}";
    QTest::newRow("record of the window's shape")
        << MonthRecord({{"spinBox",
                         {qint64(2024), qint64(2), qint64(1000), qint64(0), qint64(0), qint64(0),
                          qint64(0), -150.5, 0.0, 0.0}},
                        {"workingHoursList", {2.5, 0.0}},
                        {"holidayInfo", {qint64(1), qint64(2)}}})
        << "{'spinBox': [2024, 2, 1000, 0, 0, 0, 0, -150.5, 0.0, 0.0], "
           "'workingHoursList': [2.5, 0.0], 'holidayInfo': [1, 2]}";
    // The stored type decides the text: an integer has no point, a whole double keeps its .0.
    // Without that the reader could not tell which of the two it was.
    QTest::newRow("integer and double of one value")
        << MonthRecord({{"n", {qint64(24), 24.0}}}) << "{'n': [24, 24.0]}";
    // -0.0 == 0.0 holds in C++, so only the text shows whether the sign survived.
    QTest::newRow("negative zero keeps its sign")
        << MonthRecord({{"n", {-0.0}}}) << "{'n': [-0.0]}";
    QTest::newRow("64-bit bounds") << MonthRecord({{"n", {int64Min, int64Max}}})
                                   << "{'n': [-9223372036854775808, 9223372036854775807]}";
    // Doubles get the fewest digits that still read back to the same value, which for 0.1 + 0.2
    // takes seventeen. Exponents carry a sign and at least two digits, as in 1e-05 and 1.5e+16.
    QTest::newRow("shortest doubles") << MonthRecord({{"n", {0.1 + 0.2, 1e-05, 1.5e16}}})
                                      << "{'n': [0.30000000000000004, 1e-05, 1.5e+16]}";
    // Characters beyond ASCII are written as they are, without escapes.
    QTest::newRow("key beyond ASCII")
        << MonthRecord({{QStringLiteral("工资"), {qint64(1)}}}) << QStringLiteral("{'工资': [1]}");
}

void TestRecordLiteral::writesTheWritersForm()
{
    QFETCH(MonthRecord, record);
    QFETCH(QString, literal);
    QCOMPARE(recordLiteral(record), literal);
}

void TestRecordLiteral::readsBackEveryNumberExactly_data()
{
    QTest::addColumn<RecordNumber>("number");

    QTest::newRow("0.1 + 0.2") << RecordNumber(0.1 + 0.2);
    QTest::newRow("zero double") << RecordNumber(0.0);
    QTest::newRow("negative zero") << RecordNumber(-0.0);
    QTest::newRow("whole double") << RecordNumber(24.0);
    QTest::newRow("small double in exponent form") << RecordNumber(1e-05);
    QTest::newRow("large double in exponent form") << RecordNumber(1.5e16);
    // This value lies just above zero and the next row at the top of the range. Neither may be
    // mistaken for an underflow or an overflow.
    QTest::newRow("smallest subnormal") << RecordNumber(std::numeric_limits<double>::denorm_min());
    QTest::newRow("largest double") << RecordNumber(std::numeric_limits<double>::max());
    QTest::newRow("negative deduction") << RecordNumber(-150.5);
    QTest::newRow("zero integer") << RecordNumber(qint64(0));
    QTest::newRow("negative integer") << RecordNumber(qint64(-1));
    // Its digits without the sign are one more than the largest qint64, so a reader cannot parse
    // them as a positive qint64 and negate afterwards.
    QTest::newRow("smallest 64-bit integer") << RecordNumber(int64Min);
    QTest::newRow("largest 64-bit integer") << RecordNumber(int64Max);
}

void TestRecordLiteral::readsBackEveryNumberExactly()
{
    QFETCH(RecordNumber, number);
    const auto read = readRecordLiteral(recordLiteral(MonthRecord({{"n", {number}}})));
    QVERIFY(read);
    const NumberList *list = read->find("n");
    QVERIFY(list);
    QCOMPARE(list->size(), 1);
    // equalNumbers would be too weak here: it accepts 24 for 24.0 and 0.0 for -0.0, the very
    // losses this test looks for.
    QVERIFY2(identicalNumbers(list->first(), number), "kind or bits changed on the way");
}

void TestRecordLiteral::readsNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("written");

    // No point is needed: the exponent alone makes the number a double, so it is written back with
    // .0.
    QTest::newRow("exponent alone makes a double") << "1e5"
                                                   << "100000.0";
    QTest::newRow("capital E") << "1E-5"
                               << "1e-05";
    QTest::newRow("exponent with plus sign") << "2.5e+3"
                                             << "2500.0";
    QTest::newRow("leading zeros of an integer") << "007"
                                                 << "7";
    // Integers have no negative zero, so the sign disappears here, unlike for the double -1e-400
    // further down, which becomes -0.0.
    QTest::newRow("minus zero integer is zero") << "-0"
                                                << "0";
    QTest::newRow("many digits round to nearest") << "0.1000000000000000055511151231257827"
                                                  << "0.1";
    // The number is 2^53 + 1, midway between the doubles 2^53 and 2^53 + 2. The tie goes to the
    // one with the even significand, 2^53.
    QTest::newRow("halfway between two doubles goes to even") << "9007199254740993.0"
                                                              << "9007199254740992.0";
    QTest::newRow("largest double") << "1.7976931348623157e308"
                                    << "1.7976931348623157e+308";
    // A value too small for a double is accepted as zero, whereas one too large is an error (see
    // the overflow rows of rejects_data).
    QTest::newRow("underflow gives zero") << "1e-400"
                                          << "0.0";
    QTest::newRow("underflow keeps the sign") << "-1e-400"
                                              << "-0.0";
    // The exponent itself does not fit in 64 bits, so it must not wrap round while its digits are
    // read.
    QTest::newRow("huge negative exponent") << "1e-99999999999999999999"
                                            << "0.0";
    // A zero stays zero whatever its exponent, so this must not be reported as an overflow.
    QTest::newRow("zero with huge exponent") << "0.0e99999999999999999999"
                                             << "0.0";
}

void TestRecordLiteral::readsNumbers()
{
    QFETCH(QString, number);
    QFETCH(QString, written);
    const auto read = readRecordLiteral(QStringLiteral("{'n': [%1]}").arg(number));
    QVERIFY(read);
    // Writing the parsed record again checks value and kind together, since the writer tells 7
    // from 7.0 and 0.0 from -0.0.
    QCOMPARE(recordLiteral(*read), QStringLiteral("{'n': [%1]}").arg(written));
}

void TestRecordLiteral::acceptsWhitespaceBetweenSymbols_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("no spaces at all") << "{'a':[1,2.5],'b':[]}";
    // Spaces, tabs and both characters of a Windows line break may stand between any two symbols,
    // even inside an empty list.
    QTest::newRow("line breaks and tabs") << "{\n\t'a' :\r\n [ 1 ,\t2.5 ] ,\n'b':[ ]\n}";
    QTest::newRow("around the record") << "  \r\n{'a': [1, 2.5], 'b': []}\n";
}

void TestRecordLiteral::acceptsWhitespaceBetweenSymbols()
{
    QFETCH(QString, text);
    const auto read = readRecordLiteral(text);
    QVERIFY(read);
    // The spacing of the input is not remembered, so all rows end in the same text.
    QCOMPARE(recordLiteral(*read), QStringLiteral("{'a': [1, 2.5], 'b': []}"));
}

void TestRecordLiteral::rejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("position");

    // Positions count characters from 0. For a syntax error it is the first character that cannot
    // continue a record: in {'a': 1} the 1 stands at 6, where a list should open.
    const int syntax = RecordLiteralError::Syntax;
    QTest::newRow("empty text") << "" << syntax << 0;
    QTest::newRow("plain word") << "abc" << syntax << 0;
    QTest::newRow("bare number") << "1" << syntax << 0;
    QTest::newRow("number as a value") << "{'a': 1}" << syntax << 6;
    QTest::newRow("text as a value") << "{'a': 'x'}" << syntax << 6;
    QTest::newRow("nested record") << "{'a': {}}" << syntax << 6;
    QTest::newRow("nested list") << "{'a': [[1]]}" << syntax << 7;
    QTest::newRow("comma before ]") << "{'a': [1,]}" << syntax << 9;
    QTest::newRow("comma before }") << "{'a': [],}" << syntax << 9;
    QTest::newRow("comma alone in a list") << "{'a': [,]}" << syntax << 7;
    QTest::newRow("numbers without comma") << "{'a': [1 2]}" << syntax << 9;
    QTest::newRow("entries without comma") << "{'a': [] 'b': []}" << syntax << 9;
    QTest::newRow("missing colon") << "{'a' []}" << syntax << 5;
    QTest::newRow("key in double quotes") << "{\"a\": []}" << syntax << 1;
    QTest::newRow("key without quotes") << "{a: []}" << syntax << 1;
    // Keys know no escapes, so the backslash itself is refused and a key cannot contain a single
    // quote.
    QTest::newRow("backslash in a key") << "{'a\\'': []}" << syntax << 3;
    QTest::newRow("line break in a key") << "{'a\nb': []}" << syntax << 3;
    // The missing quote makes the rest of the text part of the key. The error is therefore found
    // only at the end, at 8, the length of the text.
    QTest::newRow("key never closed") << "{'a: []}" << syntax << 8;
    QTest::newRow("text after }") << "{'a': []} x" << syntax << 10;
    QTest::newRow("second record") << "{}{}" << syntax << 2;
    QTest::newRow("record never closed") << "{'a': []" << syntax << 8;
    QTest::newRow("plus sign") << "{'a': [+1]}" << syntax << 7;
    QTest::newRow("minus apart from its digits") << "{'a': [- 1]}" << syntax << 8;
    QTest::newRow("point without fraction digits") << "{'a': [1.]}" << syntax << 9;
    QTest::newRow("fraction without integer digits") << "{'a': [.5]}" << syntax << 7;
    QTest::newRow("exponent without digits") << "{'a': [1e]}" << syntax << 9;
    QTest::newRow("hexadecimal number") << "{'a': [0x10]}" << syntax << 8;
    QTest::newRow("infinity") << "{'a': [inf]}" << syntax << 7;
    QTest::newRow("not a number") << "{'a': [nan]}" << syntax << 7;
    QTest::newRow("truth value") << "{'a': [True]}" << syntax << 7;
    // Range errors point to the start of the number, not to the digit that went too far. In the
    // next row that is the minus sign at 10.
    QTest::newRow("integer above 64 bits")
        << "{'a': [9223372036854775808]}" << int(RecordLiteralError::IntegerRange) << 7;
    QTest::newRow("integer below 64 bits")
        << "{'a': [1, -9223372036854775809]}" << int(RecordLiteralError::IntegerRange) << 10;
    QTest::newRow("1e400 overflows")
        << "{'a': [1e400]}" << int(RecordLiteralError::DoubleOverflow) << 7;
    // The largest double is about 1.7976931348623157e308. This number lies more than half a step
    // beyond it, so rounding to nearest would give infinity.
    QTest::newRow("rounding up past the largest double")
        << "{'a': [-1.7976931348623159e308]}" << int(RecordLiteralError::DoubleOverflow) << 7;
}

void TestRecordLiteral::rejects()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, position);
    // The error argument may be left out, and the text must be refused either way.
    QVERIFY(!readRecordLiteral(text));
    RecordLiteralError error;
    QVERIFY(!readRecordLiteral(text, &error));
    QCOMPARE(int(error.kind), kind);
    QCOMPARE(int(error.position), position);
}

void TestRecordLiteral::repeatedKeyKeepsFirstPositionAndLaterList()
{
    const auto read = readRecordLiteral(u"{'a': [1], 'b': [2], 'a': [3.5, 4]}");
    QVERIFY(read);
    // The second 'a' replaces the list of the first but not its place, so 'a' still comes before
    // 'b'.
    QCOMPARE(recordLiteral(*read), QStringLiteral("{'a': [3.5, 4], 'b': [2]}"));
}

void TestRecordLiteral::insertKeepsPositionsAmongManyKeys()
{
    // Enough keys that the record looks keys up by hash rather than in order.
    MonthRecord record;
    for (qint64 i = 0; i < 40; ++i)
        record.insert(QString::number(i), {i});
    // Keys 3 and 35 exist already, so their lists are replaced in place. Only "new" adds an entry,
    // which makes 41.
    record.insert("3", {qint64(300)});
    record.insert("35", {qint64(3500)});
    record.insert("new", {});

    QCOMPARE(record.size(), 41);
    QCOMPARE(record.entries().at(3).first, QStringLiteral("3"));
    QCOMPARE(std::get<qint64>(record.entries().at(3).second.first()), qint64(300));
    QCOMPARE(record.entries().at(35).first, QStringLiteral("35"));
    QCOMPARE(std::get<qint64>(record.find("35")->first()), qint64(3500));
    QCOMPARE(record.entries().last().first, QStringLiteral("new"));
    // A key with an empty list is still found. Null means only that the key is missing, which
    // callers must tell apart from an empty list.
    QVERIFY(record.find("new"));
    QVERIFY(!record.find("missing"));
    QVERIFY(!MonthRecord().find("a"));
}

void TestRecordLiteral::equalNumbers_data()
{
    QTest::addColumn<RecordNumber>("a");
    QTest::addColumn<RecordNumber>("b");
    QTest::addColumn<bool>("equal");

    const auto integer = [](qint64 value) { return RecordNumber(value); };
    const auto real = [](double value) { return RecordNumber(value); };
    QTest::newRow("integer 1 and double 1.0") << integer(1) << real(1.0) << true;
    QTest::newRow("integer and a fraction") << integer(1) << real(1.5) << false;
    QTest::newRow("zero and negative zero") << integer(0) << real(-0.0) << true;
    // Equal by value although the bits differ; identicalNumbers is the one that tells such zeros
    // apart.
    QTest::newRow("two zeros of a double") << real(0.0) << real(-0.0) << true;
    QTest::newRow("0.1 + 0.2 is not 0.3") << real(0.1 + 0.2) << real(0.3) << false;
    // Converted to double, 2^53 + 1 would round to 2^53 and look equal, so the comparison cannot
    // simply go through double.
    QTest::newRow("2^53 + 1 is not the double 2^53")
        << integer(9007199254740993) << real(9007199254740992.0) << false;
    QTest::newRow("2^53 and its double")
        << integer(9007199254740992) << real(9007199254740992.0) << true;
    // The largest qint64 is 2^63 - 1, which a conversion to double rounds up to 2^63. Going the
    // other way fails as well, because 2^63 does not fit in a qint64.
    QTest::newRow("largest integer is not 2^63")
        << integer(int64Max) << real(9223372036854775808.0) << false;
    // -2^63 is exact in both types, so the lower bound, unlike the upper one, has an equal double.
    QTest::newRow("smallest integer is -2^63")
        << integer(int64Min) << real(-9223372036854775808.0) << true;
    QTest::newRow("same integers") << integer(3) << integer(3) << true;
    QTest::newRow("different integers") << integer(3) << integer(4) << false;
    QTest::newRow("infinity is no integer")
        << integer(int64Max) << real(std::numeric_limits<double>::infinity()) << false;
}

void TestRecordLiteral::equalNumbers()
{
    QFETCH(RecordNumber, a);
    QFETCH(RecordNumber, b);
    QFETCH(bool, equal);
    // The :: picks the free function over the slot of the same name. Both argument orders are
    // tried because integer and double may take different paths.
    QCOMPARE(::equalNumbers(a, b), equal);
    QCOMPARE(::equalNumbers(b, a), equal);
}

void TestRecordLiteral::equalLists_data()
{
    QTest::addColumn<NumberList>("a");
    QTest::addColumn<NumberList>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same values of other kinds")
        << NumberList{qint64(1), 2.0} << NumberList{1.0, qint64(2)} << true;
    // The shorter list matches the start of the longer one, so comparing only the shared entries
    // would wrongly call them equal.
    QTest::newRow("one list shorter")
        << NumberList{qint64(1), qint64(2)} << NumberList{qint64(1)} << false;
    QTest::newRow("other order") << NumberList{qint64(1), qint64(2)}
                                 << NumberList{qint64(2), qint64(1)} << false;
    QTest::newRow("both empty") << NumberList{} << NumberList{} << true;
}

void TestRecordLiteral::equalLists()
{
    QFETCH(NumberList, a);
    QFETCH(NumberList, b);
    QFETCH(bool, equal);
    QCOMPARE(::equalLists(a, b), equal);
    // With the arguments swapped the shorter list comes first, which would expose a loop that runs
    // only over its first argument.
    QCOMPARE(::equalLists(b, a), equal);
}

// These tests work on plain values and need no application object. A slot that relies on one, for
// example for an event loop, would need another main macro.
QTEST_APPLESS_MAIN(TestRecordLiteral)
#include "tst_recordliteral.moc"

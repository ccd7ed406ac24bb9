/*
 * Checks the conversions between doubles and text: rounding to a fixed number of decimals, the
 * shortest text that still names the same double, and reading a text back as a number. Qt Test
 * runs a _data() slot first and then calls its partner once per row, which fetches the columns by
 * name and type. Slots that bear the name of the function under test reach it through ::, since
 * they hide it inside the class.
 */
#include "numbertext.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void fixedText_data();
    void fixedText();
    void shortestText_data();
    void shortestText();
    void shortestTextReadsBack_data();
    void shortestTextReadsBack();
    void textValue_data();
    void textValue();
};

// Ties are those of the stored binary value, not of the decimal the source shows, and go to the
// even digit: 0.125 is exact in binary, so two decimals give 0.12.
void TestNumberText::fixedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("tie goes down to even") << 10.5 << 0 << "10";
    QTest::newRow("tie goes up to even") << 11.5 << 0 << "12";
    QTest::newRow("32.5 goes to even") << 32.5 << 0 << "32";
    QTest::newRow("tie at two decimals") << 0.125 << 2 << "0.12";
    QTest::newRow("whole number gets its decimals") << 21.0 << 2 << "21.00";
    // In decimals this is 215.5, which as a tie would go to the even 216; the double product lies
    // just under it, so 215 is right.
    QTest::newRow("just below a tie rounds down") << 8.62 * 25.0 << 0 << "215";
    QTest::newRow("1000/174*1.5") << 1000.0 / 174 * 1.5 << 2 << "8.62";
    QTest::newRow("binary value above the decimal tie") << 213.345 << 0 << "213";
    QTest::newRow("negative tie to even") << -2.5 << 0 << "-2";
    QTest::newRow("negative amount") << -150.5 << 2 << "-150.50";
    QTest::newRow("large total") << 1000000000.0 << 2 << "1000000000.00";
    QTest::newRow("zero without decimals") << 0.0 << 0 << "0";
}

void TestNumberText::fixedText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(::fixedText(value, decimals), text);
}

// The fixed form runs from 1e-4 to just below 1e16 and keeps a decimal even for whole numbers;
// outside that range an exponent of at least two digits is written.
void TestNumberText::shortestText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("accumulated 0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("accumulated 0.1 + 0.2 + 0.3") << 0.1 + 0.2 + 0.3 << "0.6000000000000001";
    QTest::newRow("zero keeps a decimal") << 0.0 << "0.0";
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("whole hours") << 24.0 << "24.0";
    QTest::newRow("half hours") << 7.5 << "7.5";
    QTest::newRow("negative amount") << -350.25 << "-350.25";
    QTest::newRow("smallest fixed form") << 0.0001 << "0.0001";
    QTest::newRow("below 1e-4 takes an exponent") << 0.00001 << "1e-05";
    QTest::newRow("largest fixed form") << 9999999999999998.0 << "9999999999999998.0";
    QTest::newRow("1e16 takes an exponent") << 1e16 << "1e+16";
    QTest::newRow("mantissa keeps its digits") << 1.5e16 << "1.5e+16";
    QTest::newRow("three exponent digits") << 1e-300 << "1e-300";
    QTest::newRow("whole number with trailing zeros") << 100000000.0 << "100000000.0";
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
}

void TestNumberText::shortestText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::shortestText(value), text);
}

void TestNumberText::shortestTextReadsBack_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("one third") << 1.0 / 3;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("rate") << 4500.0 / 174 * 1.5;
    QTest::newRow("negative deduction") << -9999999999.99;
}

void TestNumberText::shortestTextReadsBack()
{
    QFETCH(double, value);
    const double back = ::shortestText(value).toDouble();
    // Compares the bits, because QCOMPARE on doubles allows a small relative difference and would
    // pass a text that is a digit short.
    QCOMPARE(std::memcmp(&back, &value, sizeof value), 0);
}

void TestNumberText::textValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("a pay text") << "1629" << 1629.0;
    QTest::newRow("a rate") << "38.79" << 38.79;
    QTest::newRow("a negative total") << "-9999999999.00" << -9999999999.0;
    QTest::newRow("negative zero") << "-0.00" << -0.0;
    QTest::newRow("exponent form") << "1e-05" << 1e-05;
    QTest::newRow("large exponent form") << "1.5e+16" << 1.5e16;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("trailing text") << "12x" << 0.0;
    QTest::newRow("full-width digits") << "１２" << 0.0;
}

// Every text the toolkit's own reading gives, at a fraction of the cost.
void TestNumberText::textValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(::textValue(text), value);
    QCOMPARE(::textValue(text), text.toDouble());
    // -0.0 equals 0.0 in a comparison, so only the sign bit shows that -0.00 kept its minus.
    QCOMPARE(std::signbit(::textValue(text)), std::signbit(value));
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"

/*
 * Checks the codec that turns a month's record into a file and back through four layers: the
 * record as a literal in GBK bytes, Base64 of those, a list of quoted negative hexadecimal tokens,
 * one for each Base64 character, and Base64 again. Helpers in the unnamed namespace build files by
 * hand from a chosen layer outwards, so that a test can bend one layer and leave the others
 * regular. Writing is held to exact bytes, while reading accepts many looser spellings and
 * otherwise names the layer that failed. The last tests edit files at random and check size
 * arithmetic without allocating.
 */
#include "recordcodec.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

// Lets the three types travel as test data: addColumn() and QFETCH identify the stored values by
// their meta-type.
Q_DECLARE_METATYPE(MonthRecord)
Q_DECLARE_METATYPE(RecordNumber)
Q_DECLARE_METATYPE(RecordFileError)

namespace {

// The record of January 2024 as the window saves it untouched: base salary
// 1000, every other field 0, no hours, weekdays of kind 1 and weekends of
// kind 2 (the 1st is a Monday).
MonthRecord january2024()
{
    // The number's type decides its spelling in the literal: qint64(0) is written 0, while 0.0 is
    // written 0.0. The seven integers and three doubles have to keep this order and these kinds
    // for the exact text monthOf31Days() expects.
    NumberList fields{qint64(2024), qint64(1), qint64(1000), qint64(0), qint64(0),
                      qint64(0),    qint64(0), 0.0,          0.0,       0.0};
    NumberList hours;
    NumberList kinds;
    for (int day = 1; day <= 31; ++day) {
        hours << 0.0;
        // Day 6 gives 5 and day 7 gives 6, the first weekend; day 8 gives 0 and starts the next
        // week.
        kinds << qint64((day - 1) % 7 < 5 ? 1 : 2);
    }
    return MonthRecord({{"spinBox", fields}, {"workingHoursList", hours}, {"holidayInfo", kinds}});
}

// A short record with ASCII keys, both kinds of number and a negative value. The lenient tests
// compare what they read with its literal, and the rejecting ones damage its file.
MonthRecord sampleRecord()
{
    return MonthRecord({{"spinBox",
                         {qint64(2024), qint64(2), qint64(1000), qint64(0), qint64(0), qint64(0),
                          qint64(0), -150.5, 0.0, 0.0}},
                        {"workingHoursList", {2.5, 0.0}},
                        {"holidayInfo", {qint64(1), qint64(2)}}});
}

// Writes the code plus one as a negative hexadecimal number without padding: Y is 0x59 and becomes
// -0x5a, while a line feed, 0x0a, becomes the one-digit -0xb. Taking a uchar keeps bytes above 127
// from turning negative.
QByteArray standardToken(uchar character)
{
    return "-0x" + QByteArray::number(character + 1, 16);
}

// A token list written by hand: the tokens of `characters`, each between
// `quote`s, joined by ", ", between `open` and `close`.
QByteArray listOf(const QByteArray &characters,
                  const std::function<QByteArray(uchar)> &token = standardToken,
                  const QByteArray &quote = "'", const QByteArray &open = "[",
                  const QByteArray &close = "]")
{
    // With the default arguments the result has the codec's own form, as layersOfAbc() spells it
    // out; each argument bends one trait of it.
    QByteArrayList tokens;
    for (const char c : characters)
        tokens << quote + token(uchar(c)) + quote;
    return open + tokens.join(", ") + close;
}

// The file whose inner Base64 text is `inner`, built by hand.
QByteArray fileOfInner(const QByteArray &inner)
{
    return listOf(inner).toBase64();
}

QByteArray sampleText()
{
    // Latin-1 is enough because the sample's keys are ASCII, for which GBK has the same bytes.
    return recordLiteral(sampleRecord()).toLatin1();
}

QByteArray sampleFile()
{
    return cryption::encryption(sampleRecord());
}

// Inserts `what` into `bytes` at each of `positions`, counted in the original.
QByteArray insertedAt(QByteArray bytes, QList<int> positions, const QByteArray &what)
{
    // Works from the highest position down, so that an insertion does not shift a position still
    // to come: with {1, 13}, 13 is done before 1.
    std::sort(positions.begin(), positions.end(), std::greater<int>());
    for (const int position : positions)
        bytes.insert(position, what);
    return bytes;
}

} // namespace

class TestEncryption : public QObject
{
    Q_OBJECT

private slots:
    void layersOfAbc();
    void monthOf31Days();
    void fileLengthFollowsTextLength_data();
    void fileLengthFollowsTextLength();
    void roundTripKeepsEveryNumber_data();
    void roundTripKeepsEveryNumber();
    void keyBeyondAsciiRoundTrips();
    void everyAllowedKeyCharacterRoundTrips_data();
    void everyAllowedKeyCharacterRoundTrips();
    void readsLenientFiles_data();
    void readsLenientFiles();
    void rejects_data();
    void rejects();
    void lenientBase64_data();
    void lenientBase64();
    void decoderSizesAreCheckedBeforeAllocating_data();
    void decoderSizesAreCheckedBeforeAllocating();
    void gbkText_data();
    void gbkText();
    void gbkBytesOnlyWhenTheyReadBack_data();
    void gbkBytesOnlyWhenTheyReadBack();
    void gbkTableIsTheOneFilesWereWrittenWith();
    void corpusPairsReadAndWriteByteForByte_data();
    void corpusPairsReadAndWriteByteForByte();
    void refusesRecordsNoFileCanCarry_data();
    void refusesRecordsNoFileCanCarry();
    void anyBytesGiveARecordThatWritesBackOrARejection();
};

// Follows three letters through each layer. abc is YWJj in Base64, which makes four tokens and a
// list of 36 characters, and those make 48 characters of file. The wrapping opens again; only the
// last step, reading the text as a record, refuses it.
void TestEncryption::layersOfAbc()
{
    QCOMPARE(tokenList("YWJj"), QByteArray("['-0x5a', '-0x58', '-0x4b', '-0x6b']"));
    const QByteArray file = wrapRecordText("abc");
    QCOMPARE(file, QByteArray("WyctMHg1YScsICctMHg1OCcsICctMHg0YicsICctMHg2Yidd"));

    // value_or() makes a refusal show up as a readable difference instead of reading an empty
    // optional.
    QCOMPARE(unwrapRecordFile(file).value_or("<rejected>"), QByteArray("abc"));
    RecordFileError why = RecordFileError::None;
    QVERIFY(!decodeRecordFile(file, &why));
    QCOMPARE(int(why), int(RecordFileError::NotRecordLiteral));
    QVERIFY(!cryption::decryption(file));
}

void TestEncryption::monthOf31Days()
{
    const MonthRecord record = january2024();
    const QString literal = recordLiteral(record);
    // 342 characters are 114 groups of three, each worth 48 characters of file, which gives the
    // 5472 below.
    QCOMPARE(literal.size(), 342);
    QVERIFY(literal.startsWith("{'spinBox': [2024, 1, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                               "'workingHoursList': [0.0, 0.0,"));
    QVERIFY(literal.endsWith("'holidayInfo': [1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, "
                             "1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1]}"));

    const QByteArray file = cryption::encryption(record);
    QCOMPARE(file.size(), 5472);
    QCOMPARE(file, wrapRecordText(literal.toLatin1()));
    QVERIFY(!file.contains('='));
    QVERIFY(!file.contains('\n'));

    const auto read = cryption::decryption(file);
    QVERIFY(read);
    QCOMPARE(recordLiteral(*read), literal);
}

// Three characters of text make four in Base64, and each of those takes 9 in the list: 7 for the
// quoted token and 2 for the separator, the brackets making up for the separator the last one
// lacks. These 36 characters become 48 of the file. A last group that is not full is padded and
// counts as a whole one, so a text of 4 characters gives 96.
void TestEncryption::fileLengthFollowsTextLength_data()
{
    QTest::addColumn<int>("length");
    for (const int length : {1, 2, 3, 4, 5, 6, 100})
        QTest::addRow("%d characters", length) << length;
}

void TestEncryption::fileLengthFollowsTextLength()
{
    QFETCH(int, length);
    const QByteArray file = wrapRecordText(QByteArray(length, 'a'));
    QCOMPARE(file.size(), 48 * ((length + 2) / 3));
    // The list's length is a multiple of 36 and so of 3, which leaves the outer Base64 nothing to
    // pad; an = can only come from the inner layer, where it is hidden in a token.
    QVERIFY(!file.contains('='));
    QCOMPARE(unwrapRecordFile(file).value_or("<rejected>"), QByteArray(length, 'a'));
}

// Values that a careless text form would change: 0.1 + 0.2 needs 17 digits, -0.0 its sign, and
// 24.0 its decimal so as not to come back as an integer. The largest 64-bit integer has more
// digits than a double holds, so it must not pass through one.
void TestEncryption::roundTripKeepsEveryNumber_data()
{
    QTest::addColumn<RecordNumber>("number");

    QTest::newRow("0.30000000000000004") << RecordNumber(0.1 + 0.2);
    QTest::newRow("negative zero") << RecordNumber(-0.0);
    QTest::newRow("whole hours stay a double") << RecordNumber(24.0);
    QTest::newRow("1e-05") << RecordNumber(1e-05);
    QTest::newRow("negative deduction") << RecordNumber(-150.5);
    QTest::newRow("largest double") << RecordNumber(std::numeric_limits<double>::max());
    QTest::newRow("smallest 64-bit integer") << RecordNumber(std::numeric_limits<qint64>::min());
    QTest::newRow("largest 64-bit integer") << RecordNumber(std::numeric_limits<qint64>::max());
    QTest::newRow("day kind stays an integer") << RecordNumber(qint64(3));
}

void TestEncryption::roundTripKeepsEveryNumber()
{
    QFETCH(RecordNumber, number);
    const auto read = cryption::decryption(cryption::encryption(MonthRecord({{"n", {number}}})));
    QVERIFY(read);
    QCOMPARE(read->size(), 1);
    QVERIFY(read->find("n"));
    QCOMPARE(read->find("n")->size(), 1);
    // Checks the kind as well as the value, so the integer 24 would not pass for 24.0.
    QVERIFY2(identicalNumbers(read->find("n")->first(), number), "kind or bits changed on the way");
}

void TestEncryption::keyBeyondAsciiRoundTrips()
{
    const QString key = QStringLiteral("工资");
    // The second key has no numbers: an empty list is a legal value and is written as [], not left
    // out.
    const MonthRecord record = MonthRecord({{key, {qint64(1), 2.5}}, {"b", {}}});
    const QByteArray file = cryption::encryption(record);
    // The key travels as its two GBK characters, not as UTF-8.
    QCOMPARE(unwrapRecordFile(file).value_or("<rejected>"),
             QByteArray("{'\xb9\xa4\xd7\xca': [1, 2.5], 'b': []}"));
    const auto read = cryption::decryption(file);
    QVERIFY(read);
    QCOMPARE(read->entries().first().first, key);
    QCOMPARE(recordLiteral(*read), recordLiteral(record));
}

void TestEncryption::everyAllowedKeyCharacterRoundTrips_data()
{
    QTest::addColumn<QString>("key");

    // The explicit length is needed because fromUtf16() would otherwise stop at the NUL.
    QTest::newRow("NUL inside a key") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("key that is only a NUL") << QString(QChar(0));
    // Seven letters and a NUL. A reader that cut the key at the NUL would make it equal to the
    // second key, spinBox, that the test adds.
    QTest::newRow("NUL at the end") << QString::fromUtf16(u"spinBox\0", 8);
    QTest::newRow("NUL beside GBK characters") << QString::fromUtf16(u"工\0资", 3);
    QTest::newRow("other control characters") << QStringLiteral("\x01\t\x1f\x7f");
    QTest::newRow("double quote, braces and colon") << QStringLiteral("\"{}[]: ,");
    QTest::newRow("empty key") << QString();
}

// Any character but the quote, the backslash, CR and LF may stand in a key;
// a file the codec writes must read back, or the program has written a
// record it cannot load.
void TestEncryption::everyAllowedKeyCharacterRoundTrips()
{
    QFETCH(QString, key);
    const MonthRecord record({{key, {qint64(1)}}, {"spinBox", {2.5}}});
    const QByteArray file = cryption::encryption(record);
    QVERIFY2(!file.isEmpty(), "the key is one a file can carry");
    const auto read = cryption::decryption(file);
    QVERIFY2(read, "a written file is rejected");
    // A key shortened at a NUL shows here as a wrong length, before the records are compared as a
    // whole.
    QCOMPARE(read->entries().first().first.size(), key.size());
    QVERIFY(identicalRecords(*read, record));
}

// Each row is another spelling of the sample's file that must read as the same record. The
// variations go inwards, from the outer Base64 through the token list and the inner Base64 to the
// literal.
void TestEncryption::readsLenientFiles_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray file = sampleFile();
    const QByteArray text = sampleText();
    const QByteArray inner = text.toBase64();
    // The text with trailing spaces, so that its Base64 ends in "==" (a last
    // group of two characters) or in "=" (of three).
    const auto padded = [&](int rest) {
        // Adds as many spaces as bring the length to `rest` beyond a multiple of 3: for a text
        // with remainder 2 and a `rest` of 1, (1 - 2 + 3) % 3 = 2 spaces. The literal may end in
        // whitespace, so the record stays the same.
        return (text + QByteArray((rest - text.size() % 3 + 3) % 3, ' ')).toBase64();
    };
    const QByteArray innerOfTwo = padded(1);
    const QByteArray innerOfOne = padded(2);
    // The rows with text after the padding mean something only if the padding is there, so that is
    // checked first.
    QVERIFY(innerOfTwo.endsWith("==") && innerOfOne.endsWith("=") && !innerOfOne.endsWith("=="));

    QTest::newRow("as written") << file;
    QTest::newRow("trailing line feed") << file + "\n";
    QTest::newRow("trailing CR LF") << file + "\r\n";
    QByteArray lines;
    for (int i = 0; i < file.size(); i += 76)
        lines += file.mid(i, 76) + "\n";
    QTest::newRow("broken into lines of 76") << lines;
    // Characters outside the alphabet are skipped wherever they fall, inside a group or between
    // two.
    QTest::newRow("spaces and tabs between characters")
        << insertedAt(file, {1, 2, 7, 100, 101}, " \t");
    QTest::newRow("= before any character") << "=" + file;
    // Position 13 is one character into the fourth group, as 1 is into the first; an = there ends
    // nothing and is skipped.
    QTest::newRow("= after one character of a group") << insertedAt(file, {1, 13}, "=");
    // After two characters of a group an = ends the data only if another = follows. Here a letter
    // does, so the group goes on.
    QTest::newRow("= after two characters, a letter next") << insertedAt(file, {2, 14}, "=");
    QTest::newRow("= after two characters, a letter after a line break")
        << insertedAt(file, {2}, "=\n");
    QTest::newRow("= after the last group") << file + "=";
    // A token list of 9k + 1 or 9k + 2 characters ends its Base64 in "==" or
    // "=", after which nothing counts.
    const auto spacedList = [&](int spaces) {
        // Counts the tokens across the calls of the lambda below. Capturing it by reference holds
        // because listOf() makes its calls before this function returns.
        int spaced = 0;
        // The first `spaces` tokens get a blank inside their quotes, which reading strips. The
        // list is otherwise a multiple of 3 long, so one extra character makes its Base64 end in
        // == and two make it end in =.
        return listOf(inner,
                      [&](uchar c) { return (spaced++ < spaces ? " " : "") + standardToken(c); });
    };
    // QUJD is the Base64 of ABC; if it were read, those letters would follow the closing bracket
    // of the list.
    QTest::newRow("data ends at ==, the rest ignored") << spacedList(1).toBase64() + "QUJD";
    QTest::newRow("data ends at =, the rest ignored") << spacedList(2).toBase64() + "QUJD";
    QTest::newRow("tokens in double quotes") << listOf(inner, standardToken, "\"").toBase64();
    // What stands at the two ends of the list is not checked: parentheses will do, and in the next
    // row so does an x.
    QTest::newRow("other brackets") << listOf(inner, standardToken, "'", "(", ")").toBase64();
    QTest::newRow("no brackets, other characters")
        << listOf(inner, standardToken, "'", "x", "x").toBase64();
    QTest::newRow("whitespace inside tokens")
        << listOf(inner, [](uchar c) { return " \t" + standardToken(c) + "\n "; }).toBase64();
    QTest::newRow("vertical tab and form feed around tokens")
        << listOf(inner, [](uchar c) { return "\v" + standardToken(c) + "\f"; }).toBase64();
    // Prefix and digits are read in either case: -0x5a becomes -0X5A here.
    QTest::newRow("capital 0X and digits")
        << listOf(inner, [](uchar c) { return standardToken(c).toUpper(); }).toBase64();
    // Gives -0x5_a. A single underscore may stand between digits or, as in the next row, right
    // after 0x; rejects_data() has the places where it may not.
    QTest::newRow("underscore between digits")
        << listOf(inner, [](uchar c) {
               return "-0x" + QByteArray::number(c + 1, 16).insert(1, '_');
           }).toBase64();
    QTest::newRow("underscore after 0x")
        << listOf(inner, [](uchar c) { return "-0x_" + QByteArray::number(c + 1, 16); }).toBase64();
    // The base is 16 without the prefix too: W is written -58 here, and those digits must not be
    // read as decimal.
    QTest::newRow("no 0x") << listOf(inner, [](uchar c) {
                                  return "-" + QByteArray::number(c + 1, 16);
                              }).toBase64();
    QTest::newRow("leading zeros") << listOf(inner, [](uchar c) {
                                          return "-0x00" + QByteArray::number(c + 1, 16);
                                      }).toBase64();
    // The line breaks become tokens of their own, -0xe and -0xb, and are skipped only once the
    // inner Base64 is decoded.
    QTest::newRow("inner text broken into lines")
        << fileOfInner(insertedAt(inner, {4, 76}, "\r\n"));
    // Position 0 is before the first group and 5 is one character into the second, so neither =
    // ends the data.
    QTest::newRow("stray = inside the inner text") << fileOfInner(insertedAt(inner, {0, 5}, "="));
    QTest::newRow("inner text after its == is ignored") << fileOfInner(innerOfTwo + "QUJD");
    QTest::newRow("inner text after its = is ignored") << fileOfInner(innerOfOne + "QUJD=");
    // Takes the last = off and puts it behind a line feed; with foreign bytes skipped, the two
    // signs still count as one ending.
    QTest::newRow("inner == with a line break between")
        << fileOfInner(innerOfTwo.chopped(1) + "\n=");
    // Whitespace may surround the brackets, colons and commas, and may be missing where the writer
    // puts it.
    QTest::newRow("whitespace in the record literal")
        << wrapRecordText("\n{ 'spinBox' :[2024,2,1000,0,0,0,0,-150.5,0.0,0.0],\r\n"
                          "\t'workingHoursList': [ 2.5 , 0.0 ] , 'holidayInfo':[1,2] }\n");
}

void TestEncryption::readsLenientFiles()
{
    QFETCH(QByteArray, file);
    RecordFileError why = RecordFileError::None;
    const auto read = decodeRecordFile(file, &why);
    QVERIFY2(read, qPrintable(QStringLiteral("rejected at layer %1").arg(int(why))));
    // Comparing through recordLiteral() leaves the file's own spelling out and still covers the
    // keys, their order and the numbers.
    QCOMPARE(recordLiteral(*read), recordLiteral(sampleRecord()));
}

// Each row damages one layer and names the reason expected. An inner layer is reached only once
// the outer ones are open, so the reason also tells how far the reading got.
void TestEncryption::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<RecordFileError>("why");

    const QByteArray file = sampleFile();
    const QByteArray inner = sampleText().toBase64();
    const auto withToken = [&](const QByteArray &token) {
        // The sample's token list with its second token replaced.
        QByteArrayList tokens = tokenList(inner).split(',');
        // split(',') leaves the blank after a comma on the next piece, so the new token brings its
        // own to keep the list's form.
        tokens[1] = " '" + token + "'";
        return tokens.join(',').toBase64();
    };

    // Empty input is valid Base64 for no bytes, as lenientBase64_data() has it, so the failure is
    // found one layer later, where the list holds no token. Line breaks alone are skipped and end
    // the same way.
    QTest::newRow("empty file") << QByteArray() << RecordFileError::BadToken;
    QTest::newRow("only line breaks") << QByteArray("\n\r\n") << RecordFileError::BadToken;
    // The last group is left with three characters and no =, which is incomplete.
    QTest::newRow("outer Base64 cut short") << file.chopped(1) << RecordFileError::OuterBase64;
    QTest::newRow("outer Base64 with a lone = after two characters")
        << file.chopped(2) + "=" << RecordFileError::OuterBase64;
    // The byte stands behind a complete list, outside the quoted tokens, and is still reported as
    // NotAscii rather than as a bad token.
    QTest::newRow("byte above 127 in the token list")
        << (tokenList(inner) + "\xe9]").toBase64() << RecordFileError::NotAscii;
    // A token v stands for the code -v - 1, which must lie in 0 to 127. Without its minus sign
    // 0x5a gives -91; further down, -0x81 gives 128 and -0x0 gives -1.
    QTest::newRow("token without its minus sign")
        << withToken("0x5a") << RecordFileError::CodeOutOfRange;
    QTest::newRow("token with a plus sign")
        << withToken("+0x5a") << RecordFileError::CodeOutOfRange;
    QTest::newRow("token for code 128") << withToken("-0x81") << RecordFileError::CodeOutOfRange;
    QTest::newRow("token of zero") << withToken("-0x0") << RecordFileError::CodeOutOfRange;
    // Forty hexadecimal digits are 160 bits. The token is well formed, so it counts as out of
    // range, and it must not wrap around to a code that fits.
    QTest::newRow("token beyond any integer")
        << withToken("-0x" + QByteArray(40, 'f')) << RecordFileError::CodeOutOfRange;
    QTest::newRow("token not hexadecimal") << withToken("-0xg1") << RecordFileError::BadToken;
    QTest::newRow("two underscores") << withToken("-0x5__a") << RecordFileError::BadToken;
    QTest::newRow("underscore at the end") << withToken("-0x5a_") << RecordFileError::BadToken;
    QTest::newRow("underscore before the digits without 0x")
        << withToken("-_5a") << RecordFileError::BadToken;
    QTest::newRow("underscore inside 0x") << withToken("-0_x5a") << RecordFileError::BadToken;
    QTest::newRow("0x without digits") << withToken("-0x") << RecordFileError::BadToken;
    QTest::newRow("space inside a token") << withToken("-0x5 a") << RecordFileError::BadToken;
    // Doubles each separator, which leaves a blank piece between neighbouring tokens; it is
    // refused rather than passed over.
    QTest::newRow("empty token between separators")
        << tokenList(inner).replace(", ", ", , ").toBase64() << RecordFileError::BadToken;
    QTest::newRow("inner Base64 cut short")
        << fileOfInner(inner.chopped(1)) << RecordFileError::InnerBase64;
    QTest::newRow("inner Base64 with a lone = after two characters")
        << fileOfInner(inner.chopped(2) + "=") << RecordFileError::InnerBase64;
    QTest::newRow("byte 0xff") << wrapRecordText("{'\xff': []}") << RecordFileError::NotGbk;
    QTest::newRow("lead byte at the end")
        << wrapRecordText("{'a': []}\x81") << RecordFileError::NotGbk;
    // A space is 0x20, below the lowest trail byte 0x40, so the lead byte has no partner.
    QTest::newRow("lead byte before a space")
        << wrapRecordText("{'\x81 ': []}") << RecordFileError::NotGbk;
    QTest::newRow("byte 0x80 alone") << wrapRecordText("{'\x80': []}") << RecordFileError::NotGbk;
    QTest::newRow("trail byte 0x7f")
        << wrapRecordText("{'\xa1\x7f': []}") << RecordFileError::NotGbk;
    QTest::newRow("plain text abc") << wrapRecordText("abc") << RecordFileError::NotRecordLiteral;
    // This is 2^63, one more than a qint64 holds; it is refused instead of being turned into a
    // double.
    QTest::newRow("integer beyond 64 bits")
        << wrapRecordText("{'a': [9223372036854775808]}") << RecordFileError::NotRecordLiteral;
    // Past the largest double, about 1.8e308, so it could only read as infinity, which a record
    // file cannot carry.
    QTest::newRow("1e400") << wrapRecordText("{'a': [1e400]}") << RecordFileError::NotRecordLiteral;
    QTest::newRow("comma before ]")
        << wrapRecordText("{'a': [1, ]}") << RecordFileError::NotRecordLiteral;
    QTest::newRow("key in double quotes")
        << wrapRecordText("{\"a\": [1]}") << RecordFileError::NotRecordLiteral;
    QTest::newRow("text after }") << wrapRecordText("{'a': [1]} {}")
                                  << RecordFileError::NotRecordLiteral;
}

void TestEncryption::rejects()
{
    QFETCH(QByteArray, file);
    QFETCH(RecordFileError, why);
    QVERIFY(!cryption::decryption(file));
    RecordFileError error = RecordFileError::None;
    QVERIFY(!decodeRecordFile(file, &error));
    // Compared as int so that a mismatch prints both values.
    QCOMPARE(int(error), int(why));
}

// The rules for =: it ends the data after three characters of a group, or after two when a second
// = comes next, foreign bytes aside; elsewhere it is skipped. Input that runs out inside a group
// is refused, while input without any group is valid and empty.
void TestEncryption::lenientBase64_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty input") << QByteArray() << true << QByteArray();
    QTest::newRow("two groups") << QByteArray("YWJjZGVm") << true << QByteArray("abcdef");
    QTest::newRow("== ends a group of two") << QByteArray("YQ==") << true << QByteArray("a");
    QTest::newRow("= ends a group of three") << QByteArray("YWI=") << true << QByteArray("ab");
    QTest::newRow("everything after the end ignored")
        << QByteArray("YWI=YWJj") << true << QByteArray("ab");
    // Y and R stand for 24 and 17, the bits 011000 010001. The first eight are 0x61, the letter a;
    // the remaining 0001 are dropped, although a regular encoder leaves zeros there and writes
    // YQ==.
    QTest::newRow("leftover bits dropped") << QByteArray("YR==") << true << QByteArray("a");
    QTest::newRow("= after two, then a letter: skipped")
        << QByteArray("YW=Jj") << true << QByteArray("abc");
    QTest::newRow("= after two, then only junk: skipped, then runs out")
        << QByteArray("YQ=\n") << false << QByteArray();
    QTest::newRow("= after one: skipped") << QByteArray("Y=WJj") << true << QByteArray("abc");
    QTest::newRow("= with no group: skipped") << QByteArray("==YWJj") << true << QByteArray("abc");
    // The length 7 is given because the second byte is a NUL, where the constructor would
    // otherwise stop.
    QTest::newRow("foreign bytes skipped")
        << QByteArray("Y\x00W*J\xffj", 7) << true << QByteArray("abc");
    QTest::newRow("runs out after one character") << QByteArray("YWJjZ") << false << QByteArray();
    QTest::newRow("runs out after three characters") << QByteArray("YWI") << false << QByteArray();
    // - and _ are not taken for + and /. Four of them are skipped like any foreign bytes, which
    // leaves an empty result and no failure.
    QTest::newRow("url-safe alphabet is foreign") << QByteArray("-_-_") << true << QByteArray();
}

void TestEncryption::lenientBase64()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, decodes);
    QFETCH(QByteArray, bytes);
    const auto decoded = decodeLenientBase64(input);
    QCOMPARE(bool(decoded), decodes);
    if (decoded)
        QCOMPARE(*decoded, bytes);
}

// A byte below 0x80 stands alone; a lead byte of 0x81 to 0xfe needs a trail byte of 0x40 to 0xfe
// other than 0x7f. Several rows probe the edges of these ranges.
void TestEncryption::gbkText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("{'a': []}") << true << QStringLiteral("{'a': []}");
    QTest::newRow("two characters")
        << QByteArray("\xb9\xa4\xd7\xca") << true << QStringLiteral("工资");
    QTest::newRow("trail byte below 0x7f")
        << QByteArray("\x81\x40") << true << QString(QChar(0x4e02));
    QTest::newRow("byte 0xff") << QByteArray("\xff") << false << QString();
    QTest::newRow("lead byte at the end") << QByteArray("a\x81") << false << QString();
    QTest::newRow("lead byte before a space") << QByteArray("\x81\x20") << false << QString();
    QTest::newRow("byte 0x80") << QByteArray("\x80") << false << QString();
    QTest::newRow("trail byte 0x7f") << QByteArray("\x81\x7f") << false << QString();
    QTest::newRow("trail byte 0xff") << QByteArray("\x81\xff") << false << QString();
    QTest::newRow("middle dot as GBK's table has it")
        << QByteArray("\xa1\xa4") << true << QString(QChar(0x00b7));
    QTest::newRow("user-defined area as private use")
        << QByteArray("\xaa\xa1") << true << QString(QChar(0xe000));
}

void TestEncryption::gbkText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    // The :: reaches the codec's function, which the slot of the same name hides here.
    const auto decoded = ::gbkText(bytes);
    QCOMPARE(bool(decoded), valid);
    if (decoded)
        QCOMPARE(*decoded, text);
}

// Encoding has to refuse what gbkText() would not turn back into the same text. The euro sign is
// such a case: as a lone 0x80 it could be written, but that byte is refused in reading.
void TestEncryption::gbkBytesOnlyWhenTheyReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << QStringLiteral("abc") << true << QByteArray("abc");
    QTest::newRow("Chinese") << QStringLiteral("工资") << true << QByteArray("\xb9\xa4\xd7\xca");
    QTest::newRow("character GBK lacks") << QStringLiteral("a\U0001F600") << false << QByteArray();
    QTest::newRow("euro sign, written as a lone 0x80")
        << QStringLiteral("\u20ac") << false << QByteArray();
    // A surrogate without its partner is no character, wherever it stands, and must be refused
    // rather than dropped or replaced.
    QTest::newRow("lone high surrogate at the end")
        << QStringLiteral("工") + QChar(0xd800) << false << QByteArray();
    QTest::newRow("lone high surrogate before a character")
        << QChar(0xd800) + QStringLiteral("工") << false << QByteArray();
    QTest::newRow("lone low surrogate")
        << QStringLiteral("工") + QChar(0xdc00) << false << QByteArray();
}

void TestEncryption::gbkBytesOnlyWhenTheyReadBack()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);
    const auto encoded = gbkBytes(text);
    QCOMPARE(bool(encoded), valid);
    if (encoded)
        QCOMPARE(*encoded, bytes);
}

void TestEncryption::gbkTableIsTheOneFilesWereWrittenWith()
{
    // Every pair of bytes with GBK structure reads as one character that
    // writes back as the pair, every other pair is refused, and no character
    // beyond those writes. The digest of the pairs' characters is that of the
    // table the saved files were written with (windows-936-2000); a converter
    // with another table, even a one-to-one one, would read saved keys as
    // other characters and fails here.
    QCryptographicHash digest(QCryptographicHash::Sha1);
    int characters = 0;
    // The counters are int because an eight-bit one would wrap from 0xff to 0 and the loop would
    // not end. Leads below 0x80 are left out, being ASCII characters by themselves.
    for (int lead = 0x80; lead <= 0xff; ++lead) {
        for (int trail = 0x00; trail <= 0xff; ++trail) {
            QByteArray pair;
            pair += char(lead);
            pair += char(trail);
            const bool structured =
                lead != 0x80 && lead != 0xff && trail >= 0x40 && trail != 0x7f && trail != 0xff;
            const auto text = ::gbkText(pair);
            if (!structured) {
                QVERIFY2(!text, pair.toHex().constData());
                continue;
            }
            QVERIFY2(text && text->size() == 1, pair.toHex().constData());
            QCOMPARE(gbkBytes(*text).value_or(QByteArray()), pair);
            const char16_t unit = text->at(0).unicode();
            // The unit is split by hand, high byte first, so that the digest does not depend on
            // the machine's byte order: U+4E02 gives 4e 02.
            const char unitBytes[] = {char(unit >> 8), char(unit & 0xff)};
            // The digest depends on the order of the pairs too: lead bytes in the outer loop,
            // trail bytes in the inner one, both rising.
            digest.addData(QByteArray::fromRawData(unitBytes, 2));
            ++characters;
        }
    }
    int written = 0;
    // Tries each 16-bit unit from 0x80 up, lone surrogates included. Two pairs cannot share a
    // character, since each came back as its own pair above, so equal counts mean that no unit
    // outside the table can be written.
    for (int unit = 0x80; unit <= 0xffff; ++unit) {
        if (gbkBytes(QString(QChar(char16_t(unit)))))
            ++written;
    }
    QCOMPARE(written, characters);
    // 126 lead bytes (0x81 to 0xfe) times 190 trail bytes (0x40 to 0xfe without 0x7f).
    QCOMPARE(characters, 23940);
    QCOMPARE(digest.result().toHex(), QByteArray("aa240d903d5a283d448c7f56a33f6f39f5ceff35"));
}

void TestEncryption::corpusPairsReadAndWriteByteForByte_data()
{
    // The fuzz corpora hold real months and an odd one with a Chinese key,
    // each as a record file (decryption/NAME.gbd) and as its literal
    // (recordliteral/NAME.txt, UTF-8): the codec must keep turning each into
    // the other exactly, as the files were first written.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("literal");

    // The corpus folder comes in as a macro that must expand to a string literal.
    const QDir corpus(QStringLiteral(SALARY_FUZZ_CORPUS));
    const QDir files(corpus.filePath(QStringLiteral("decryption")));
    const QDir literals(corpus.filePath(QStringLiteral("recordliteral")));
    bool found = false;
    for (const QFileInfo &file : files.entryInfoList({QStringLiteral("*.gbd")}, QDir::Files)) {
        const QString literal = literals.filePath(file.completeBaseName() + QStringLiteral(".txt"));
        // A corpus file without a literal of the same base name has nothing to be compared with.
        if (!QFileInfo::exists(literal))
            continue;
        QTest::newRow(qPrintable(file.completeBaseName())) << file.filePath() << literal;
        found = true;
    }
    // These paths are folders, which do not open as files, so a corpus without pairs fails the
    // test and names them instead of passing unnoticed.
    if (!found)
        QTest::newRow("no pair in the corpora") << files.path() << literals.path();
}

void TestEncryption::corpusPairsReadAndWriteByteForByte()
{
    QFETCH(QString, file);
    QFETCH(QString, literal);
    QFile fileBytes(file);
    QFile literalBytes(literal);
    QVERIFY2(fileBytes.open(QIODevice::ReadOnly), qPrintable(file));
    QVERIFY2(literalBytes.open(QIODevice::ReadOnly), qPrintable(literal));
    const QByteArray bytes = fileBytes.readAll();
    // The literal is compared whole, so even a line feed at its end would count as a difference.
    const QString text = QString::fromUtf8(literalBytes.readAll());

    const auto read = decodeRecordFile(bytes);
    QVERIFY(read);
    QCOMPARE(recordLiteral(*read), text);
    // Writes from the literal's own record and not from the one just read, so that a mistake in
    // reading cannot be cancelled by the same one in writing.
    const auto record = readRecordLiteral(text);
    QVERIFY(record);
    QCOMPARE(encodeRecordFile(*record).value_or(QByteArray()), bytes);
}

// A key must have GBK bytes and be free of the quote, the backslash and line breaks, and a number
// must be finite. Anything else is refused at writing, before it becomes a file that would not
// load.
void TestEncryption::refusesRecordsNoFileCanCarry_data()
{
    QTest::addColumn<MonthRecord>("record");

    QTest::newRow("single quote in a key") << MonthRecord({{"a'b", {}}});
    QTest::newRow("backslash in a key") << MonthRecord({{"a\\b", {}}});
    QTest::newRow("line feed in a key") << MonthRecord({{"a\nb", {}}});
    QTest::newRow("carriage return in a key") << MonthRecord({{"a\rb", {}}});
    QTest::newRow("key GBK cannot hold") << MonthRecord({{QStringLiteral("\U0001F600"), {}}});
    QTest::newRow("NaN") << MonthRecord({{"n", {std::numeric_limits<double>::quiet_NaN()}}});
    QTest::newRow("infinity") << MonthRecord({{"n", {-std::numeric_limits<double>::infinity()}}});
}

void TestEncryption::refusesRecordsNoFileCanCarry()
{
    QFETCH(MonthRecord, record);
    QVERIFY(!encodeRecordFile(record));
    // The two functions refuse differently: encodeRecordFile() with an empty optional,
    // cryption::encryption() with an empty byte array, which its callers have to tell from a file.
    QVERIFY(cryption::encryption(record).isEmpty());
}

void TestEncryption::anyBytesGiveARecordThatWritesBackOrARejection()
{
    // Edits at every layer of real files; whatever comes back must either be
    // a rejection or a record that writes and reads back as itself.
    QRandomGenerator random(20240101);
    const QByteArray file = cryption::encryption(january2024());
    const QByteArray text = recordLiteral(sampleRecord()).toLatin1();
    // What a literal is made of, plus 0x81 and 0xff, which GBK refuses when they stand alone.
    // Drawing from these keeps many edits close to valid text.
    const QByteArray symbols = "{}[]',:-.eE+0123456789 \n\t\"\\x\x81\xff=";
    const auto edited = [&](QByteArray bytes, const QByteArray &alphabet) {
        const int edits = 1 + int(random.bounded(4));
        for (int i = 0; i < edits; ++i) {
            // May be the end itself, where an insertion appends, a removal does nothing and a
            // replacement is held back by the check below.
            const int at = int(random.bounded(bytes.size() + 1));
            const char c = alphabet.at(int(random.bounded(alphabet.size())));
            switch (random.bounded(3)) {
            case 0:
                bytes.insert(at, c);
                break;
            case 1:
                bytes.remove(at, 1);
                break;
            default:
                if (at < bytes.size())
                    bytes[at] = c;
            }
        }
        return bytes;
    };

    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray candidate;
        // A thousand rounds for each layer: the characters of the file, the inner Base64, around
        // which a regular token list is then built, and the literal.
        switch (round % 3) {
        case 0:
            candidate = edited(file, "ABCabc019+/=\n ~\x80\xff");
            break;
        case 1:
            candidate = listOf(edited(text.toBase64(), "ABCabc019+/=\n\x7f")).toBase64();
            break;
        default:
            candidate = wrapRecordText(edited(text, symbols));
        }
        const auto read = cryption::decryption(candidate);
        if (!read)
            continue;
        ++accepted;
        // What reading accepts, writing has to accept too. The bytes may differ from the
        // candidate's, since an edit can leave a loose spelling, so the records are compared and
        // not the files.
        const auto written = encodeRecordFile(*read);
        QVERIFY2(written, candidate.constData());
        const auto again = cryption::decryption(*written);
        QVERIFY2(again, candidate.constData());
        QCOMPARE(recordLiteral(*again), recordLiteral(*read));
    }
    // Far from every edit breaks a file, so the comparison above ran.
    QVERIFY(accepted > 100);
}

// The sizes are upper bounds worked out from the input's length alone: size / 4 * 3 + 3 for
// decoded Base64, and 10 * size + 2 for a token list. Ten characters cover the widest token,
// -0x100 for the byte 0xff, with its quotes and separator, and two the brackets. Four characters
// thus give 6 and 42.
void TestEncryption::decoderSizesAreCheckedBeforeAllocating_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("decoded");   // -1: refused
    QTest::addColumn<qint64>("tokenList"); // -1: refused
    // Qt 5 holds at most 2 GiB in a byte array; `int(size / 4 * 3 + 3)` used to
    // wrap there (a 3 GiB file crashed the window before it appeared).
    const bool qt5 = QT_VERSION < QT_VERSION_CHECK(6, 0, 0);
    // Shifted as a 64-bit value, since 1 << 31 does not fit an int.
    const qint64 twoGiB = qint64(1) << 31;
    const qint64 fourGiB = qint64(1) << 32;
    QTest::newRow("empty") << qint64(0) << qint64(3) << qint64(2);
    QTest::newRow("one group") << qint64(4) << qint64(6) << qint64(42);
    QTest::newRow("negative") << qint64(-1) << qint64(-1) << qint64(-1);
    // 536870911 whole groups make 1610612733 bytes, plus 3. This still fits a Qt 5 byte array,
    // while ten times the size does not.
    QTest::newRow("just under 2 GiB")
        << twoGiB - 1 << qint64(1610612736) << (qt5 ? qint64(-1) : 10 * (twoGiB - 1) + 2);
    QTest::newRow("2 GiB") << twoGiB << qint64(1610612739) << (qt5 ? qint64(-1) : 10 * twoGiB + 2);
    // From here on the decoded size is past 2 GiB as well, so Qt 5 refuses both.
    QTest::newRow("just under 4 GiB") << fourGiB - 1 << (qt5 ? qint64(-1) : qint64(3221225472))
                                      << (qt5 ? qint64(-1) : 10 * (fourGiB - 1) + 2);
    QTest::newRow("4 GiB") << fourGiB << (qt5 ? qint64(-1) : qint64(3221225475))
                           << (qt5 ? qint64(-1) : 10 * fourGiB + 2);
    // One character beyond whole groups is lost in the division, so the decoded bound equals that
    // of 4 GiB.
    QTest::newRow("4 GiB and one") << fourGiB + 1 << (qt5 ? qint64(-1) : qint64(3221225475))
                                   << (qt5 ? qint64(-1) : 10 * (fourGiB + 1) + 2);
    // Ten times this size overflows 64 bits, so the limit has to be compared before multiplying.
    QTest::newRow("largest size") << std::numeric_limits<qint64>::max() << qint64(-1) << qint64(-1);
}

// The sizes alone: nothing of these sizes is allocated.
void TestEncryption::decoderSizesAreCheckedBeforeAllocating()
{
    QFETCH(qint64, size);
    QFETCH(qint64, decoded);
    QFETCH(qint64, tokenList);
    // value_or(-1) turns a refusal into the -1 the table uses for it.
    QCOMPARE(qint64(lenientBase64Capacity(size).value_or(-1)), decoded);
    QCOMPARE(qint64(tokenListCapacity(size).value_or(-1)), tokenList);
    // A refused size is refused before a byte is read or allocated: the four
    // bytes given stand for the whole of that size.
    if (decoded < 0)
        QVERIFY(!decodeLenientBase64("QUJD", qsizetype(size)));
}

QTEST_APPLESS_MAIN(TestEncryption)
#include "tst_encryption.moc"

/*
 * Checks that UTF-8 bytes become text only when the whole of them is valid, and that text turned
 * into the locale's bytes comes back unchanged. A refusal is an empty optional, not a text patched
 * with replacement characters.
 */
#include "plaintext.h"

#include <QtTest>

// The strict decoding of the text salary-record encodes and of config.txt.
class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void utf8Text_data();
    void utf8Text();
    void localTextReadsBack_data();
    void localTextReadsBack();
};

void TestPlainText::utf8Text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("{'a': []}") << true << "{'a': []}";
    QTest::newRow("Chinese") << QString("工资").toUtf8() << true << "工资";
    QTest::newRow("four-byte sequence")
        << QByteArray("\xF0\x9F\x98\x80") << true << QString::fromUcs4(U"\U0001F600");
    // Valid input that decodes to U+FFFD, so the mere presence of that character in the result
    // cannot serve as the sign of an error.
    QTest::newRow("replacement character itself")
        << QByteArray("\xEF\xBF\xBD") << true << QString(QChar(0xFFFD));
    QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBF{}") << true << "{}";
    // The length is given because both calls would otherwise stop at the NUL and leave just the a.
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << true << QString::fromLatin1("a\0b", 3);
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("GBK bytes") << QByteArray("{'\xb9\xa4': []}") << false << QString();
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << false << QString();
    QTest::newRow("cut-off sequence") << QByteArray("a\xE5\xB7") << false << QString();
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false << QString();
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false << QString();
    QTest::newRow("byte order mark cut off") << QByteArray("\xEF\xBB") << false << QString();
}

void TestPlainText::utf8Text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);

    const std::optional<QString> read = ::utf8Text(bytes);
    QCOMPARE(read.has_value(), valid);
    // An empty optional has no value to read, so the refused rows end with the check above.
    if (valid)
        QCOMPARE(*read, text);
}

void TestPlainText::localTextReadsBack_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII path") << "/home/user/2024-10.gbd";
    QTest::newRow("Chinese path") << "/home/用户/工资/十月.gbd";
    QTest::newRow("beyond the basic plane") << QString::fromUcs4(U"/tmp/\U0001F600.gbd");
}

// Whatever the locale, the bytes it gives for a text read back as that text,
// and ASCII is ASCII.
void TestPlainText::localTextReadsBack()
{
    QFETCH(QString, text);

    const std::optional<QByteArray> bytes = localBytes(text);
    // The two encodings agree just for ASCII: toLatin1() turns 用 into a single ?, toUtf8() into
    // three bytes.
    if (text.toLatin1() == text.toUtf8())
        QCOMPARE(bytes, std::optional<QByteArray>(text.toLatin1()));
    // A locale that cannot carry the text may give no bytes, and then there is nothing to read
    // back.
    if (bytes)
        QCOMPARE(localText(*bytes), std::optional<QString>(text));
}

QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plaintext.moc"

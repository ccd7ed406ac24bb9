#include "atomicwrite.h"
#include "countedfiles.h"
#include "recordfiles.h"

#include <QTemporaryDir>
#include <QtTest>

// The file that counts for a month held by several record files, kept in the
// folder: its text, how it decides a summary's months, and what choosing
// writes. Guards against a month counted twice, or a choice forgotten.
class TestCountedFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choiceFileText_data();
    void choiceFileText();
    void textReadsBack();
    void choicesDecideTheMonth_data();
    void choicesDecideTheMonth();
    void choosingKeepsTheChoice();
    void choiceThatCannotBeKeptSaysWhy();
    void folderSummaryAppliesTheChoices();

private:
    QString folder(const QString &name) const { return m_root->filePath(name); }
    QString file(const QString &name) const { return m_root->filePath(name); }
    QVector<PricedFile> aYear() const;
    void keep(const QString &folderName, const QByteArray &text);
    QByteArray kept(const QString &folderName) const;

    std::unique_ptr<QTemporaryDir> m_root;
};

Q_DECLARE_METATYPE(FolderChoices)

namespace {

PricedFile priced(const QString &path, int month, int base)
{
    MonthSample sample;
    sample.month = month;
    sample.baseSalary = base;
    return {path, priceRecord(monthRecord(sample)), {}, std::nullopt};
}

// Each row of a summary as a letter: c counted, - left out.
QString marks(const YearSummary &summary)
{
    QString text;
    for (const SummaryRow &row : summary.rows())
        text += row.counted ? u'c' : u'-';
    return text;
}

} // namespace

void TestCountedFiles::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath("data"));
    QVERIFY(QDir(m_root->path()).mkpath("elsewhere"));
}

void TestCountedFiles::cleanup()
{
    m_root.reset();
}

// January alone; March in data/a.gbd, data/b.gbd and elsewhere/c.gbd. The
// files need not exist: only the folders' choices are read.
QVector<PricedFile> TestCountedFiles::aYear() const
{
    return {priced(file("data/jan.gbd"), 1, 1000), priced(file("data/a.gbd"), 3, 3000),
            priced(file("data/b.gbd"), 3, 3100), priced(file("elsewhere/c.gbd"), 3, 3200)};
}

void TestCountedFiles::keep(const QString &folderName, const QByteArray &text)
{
    QVERIFY(writeFileAtomically(QDir(folder(folderName)).filePath(countedFilesName()), text));
}

QByteArray TestCountedFiles::kept(const QString &folderName) const
{
    QFile kept(QDir(folder(folderName)).filePath(countedFilesName()));
    return kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray("(none)");
}

void TestCountedFiles::choiceFileText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<FolderChoices>("choices");

    QTest::newRow("a month and its file, by a tab")
        << QByteArray("2024-03\tb.gbd\n") << FolderChoices{{"2024-03", "b.gbd"}};
    QTest::newRow("blanks, a name with a blank, a Windows line end")
        << QByteArray("2024-03   my march.gbd  \r\n") << FolderChoices{{"2024-03", "my march.gbd"}};
    QTest::newRow("comments and lines of no month are passed over")
        << QByteArray("# chosen\nhello\n2024-13\tx.gbd\n2024-3\tx.gbd\n2024-04\n")
        << FolderChoices{};
    QTest::newRow("a later line of the same month wins")
        << QByteArray("2024-03\ta.gbd\n2024-03\tb.gbd") << FolderChoices{{"2024-03", "b.gbd"}};
    QTest::newRow("Chinese file names")
        << QByteArray("2024-12\t十二月.gbd\n") << FolderChoices{{"2024-12", "十二月.gbd"}};
    QTest::newRow("an empty file") << QByteArray() << FolderChoices{};
}

void TestCountedFiles::choiceFileText()
{
    QFETCH(QByteArray, text);
    QFETCH(FolderChoices, choices);
    QCOMPARE(parseCountedFiles(text), choices);
}

void TestCountedFiles::textReadsBack()
{
    const FolderChoices choices{{"2024-12", "十二月.gbd"}, {"2023-03", "a b.gbd"}};
    const QByteArray text = countedFilesText(choices);
    QVERIFY(text.startsWith("# "));
    QVERIFY(text.endsWith("2023-03\ta b.gbd\n2024-12\t十二月.gbd\n"));
    QCOMPARE(parseCountedFiles(text), choices);
}

void TestCountedFiles::choicesDecideTheMonth_data()
{
    QTest::addColumn<QByteArray>("data");      // data/counted.txt, empty for none
    QTest::addColumn<QByteArray>("elsewhere"); // elsewhere/counted.txt
    QTest::addColumn<QString>("marks");        // jan, a, b, c

    QTest::newRow("no choice leaves all of March out") << QByteArray() << QByteArray() << "c---";
    QTest::newRow("the data folder names b")
        << QByteArray("2024-03\tb.gbd\n") << QByteArray() << "c-c-";
    QTest::newRow("the other folder names c")
        << QByteArray() << QByteArray("2024-03\tc.gbd\n") << "c--c";
    QTest::newRow("a choice of a file that is gone")
        << QByteArray("2024-03\tgone.gbd\n") << QByteArray() << "c---";
    QTest::newRow("a choice made for another month")
        << QByteArray("2024-04\ta.gbd\n") << QByteArray() << "c---";
    QTest::newRow("a folder cannot choose another folder's file")
        << QByteArray("2024-03\tc.gbd\n") << QByteArray() << "c---";
    QTest::newRow("two folders naming their own file: neither counts")
        << QByteArray("2024-03\tb.gbd\n") << QByteArray("2024-03\tc.gbd\n") << "c---";
    QTest::newRow("a month of one file counts whatever is chosen")
        << QByteArray("2024-01\tother.gbd\n") << QByteArray() << "c---";
}

void TestCountedFiles::choicesDecideTheMonth()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, elsewhere);
    QFETCH(QString, marks);
    if (!data.isEmpty())
        keep("data", data);
    if (!elsewhere.isEmpty())
        keep("elsewhere", elsewhere);
    YearSummary summary(aYear(), 2024);
    CountedFiles::readFor(aYear()).applyTo(summary);
    QCOMPARE(::marks(summary), marks);
    // Never more than one file of a month in the totals.
    QCOMPARE(summary.countedRows().size(), marks.count(u'c'));
}

void TestCountedFiles::choosingKeepsTheChoice()
{
    keep("elsewhere", "2024-03\tc.gbd\n2024-05\tmay.gbd\n");
    YearSummary summary(aYear(), 2024);
    CountedFiles counted = CountedFiles::readFor(summary);
    counted.applyTo(summary);
    QCOMPARE(marks(summary), "c--c");

    QString error;
    QVERIFY2(counted.choose(summary, 2, &error), qPrintable(error));
    QCOMPARE(marks(summary), "c-c-");
    QVERIFY(kept("data").endsWith("\n2024-03\tb.gbd\n"));
    // The other folder's March goes, its May stays.
    QVERIFY(kept("elsewhere").endsWith("\n2024-05\tmay.gbd\n"));
    QCOMPARE(counted.chosenFile(folder("data"), 2024, 3), "b.gbd");

    // Read again, as the dialog reopened or salary-record reads them.
    YearSummary again(aYear(), 2024);
    CountedFiles::readFor(again).applyTo(again);
    QCOMPARE(marks(again), "c-c-");

    // Choosing in the other folder takes the choice out of data, whose file
    // then holds no choice and goes.
    QVERIFY(counted.choose(again, 3, &error));
    QCOMPARE(kept("data"), QByteArray("(none)"));
    QVERIFY(kept("elsewhere").contains("\n2024-03\tc.gbd\n"));
    YearSummary third(aYear(), 2024);
    CountedFiles::readFor(third).applyTo(third);
    QCOMPARE(marks(third), "c--c");
}

void TestCountedFiles::choiceThatCannotBeKeptSaysWhy()
{
    // A folder named like the choice file cannot be written over.
    QVERIFY(QDir(folder("data")).mkdir(countedFilesName()));
    YearSummary summary(aYear(), 2024);
    CountedFiles counted = CountedFiles::readFor(summary);
    QString error;
    QVERIFY(!counted.choose(summary, 1, &error));
    QVERIFY2(error.startsWith(
                 QDir::toNativeSeparators(QDir(folder("data")).filePath(countedFilesName()))),
             qPrintable(error));
    // The summary still takes the choice for as long as it is shown.
    QCOMPARE(marks(summary), "cc--");
}

// What another part of the program builds on: a folder's months, one file
// counted for each, by the choices kept there.
void TestCountedFiles::folderSummaryAppliesTheChoices()
{
    for (const auto &[name, month, base] :
         {std::tuple<const char *, int, int>{"2024-01.gbd", 1, 4100},
          {"2024-03.gbd", 3, 4300},
          {"2024-03-corrected.gbd", 3, 9000}}) {
        MonthSample sample;
        sample.month = month;
        sample.baseSalary = base;
        QVERIFY(writeRecordFile(QDir(folder("data")).filePath(name), monthRecord(sample)));
    }
    QCOMPARE(countedYearSummary({folder("data")}, 2024).countedRows().size(), 1);

    keep("data", "2024-03\t2024-03-corrected.gbd\n");
    const YearSummary summary = countedYearSummary({folder("data")}, 2024);
    const QVector<SummaryRow> counted = summary.countedRows();
    QCOMPARE(counted.size(), 2);
    QCOMPARE(QFileInfo(counted.at(1).path).fileName(), "2024-03-corrected.gbd");
    QCOMPARE(counted.at(1).pay.basePay, "9000");
    QCOMPARE(summary.totals().basePay, "13100");
    QVERIFY(countedYearSummary({folder("data")}, 2023).rows().isEmpty());
}

QTEST_GUILESS_MAIN(TestCountedFiles)
#include "tst_countedfiles.moc"

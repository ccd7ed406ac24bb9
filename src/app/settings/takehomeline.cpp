#include "takehomeline.h"

#include "numbertext.h"
#include "plaintip.h"
#include "recordfolderindex.h"
#include "settingscommand.h"
#include "slipcheck.h"
#include "slipdifference.h"
#include "taxsettingsdialog.h"
#include "yearsummary.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>

namespace {

// Ends the line while tax.ini has no section of the shown year: the
// defaults then stand for settings the user has not given.
const QString noTaxSectionHint = QStringLiteral("（本年未设置，见个税设置）");

// Parts the line from the slip's net pay, as the slip's own text parts its
// figures.
const QString slipGap = QStringLiteral("　");

} // namespace

TakeHomeLine::TakeHomeLine(QLabel *label, RecordFolderIndex *index,
                           const PaySettingsOfYear &paySettings, QObject *parent)
    : QObject(parent), m_label(label), m_index(index), m_paySettings(paySettings),
      m_folder(index->folder())
{
}

void TakeHomeLine::setFolder(const QString &folder)
{
    m_folder = folder;
    m_taxYear.reset();
}

QString TakeHomeLine::settingsPath() const
{
    return QDir(m_folder).filePath(taxSettingsFileName);
}

void TakeHomeLine::show(const MonthPay &pay, const EmployerSlip &slip)
{
    m_shownMonth.reset();
    if (const std::optional<TaxMonthFigures> figures = taxFiguresOf(pay))
        m_shownMonth = ShownMonth{pay.year, pay.month, *figures, pay, slip};
    refresh();
}

void TakeHomeLine::refresh()
{
    m_shownTax.reset();
    if (!m_shownMonth) {
        m_problem.clear();
        m_text.clear();
        m_slipText.clear();
        m_slipDiffers = false;
        m_label->clear();
        m_label->setToolTip(QString());
        return;
    }
    const ShownMonth &pay = *m_shownMonth;
    if (!m_taxYear || m_taxYear->year != pay.year) {
        const YearSummary summary = folderSummary(pay.year);
        m_taxYear = TaxYear{pay.year, readTaxSettings(settingsPath(), pay.year),
                            summary.taxInput(pay.year)};
        m_listFolder = m_monthsChanged = m_settingsChanged = false;
        m_writtenMonths.clear();
    }
    if (m_listFolder) {
        m_index->update();
        m_listFolder = false;
        m_monthsChanged = true;
    }
    // The months come from the index, which has read again only the files
    // that changed; the year is put together from what it holds.
    if (m_monthsChanged) {
        m_taxYear->months = withLeaveSettings(m_index->yearSummary(pay.year)).taxInput(pay.year);
        m_monthsChanged = false;
        m_writtenMonths.clear();
    }
    // A month whose files the window wrote is all that a save changed.
    for (const int month : std::as_const(m_writtenMonths)) {
        if (month >= 1 && month <= 12)
            m_taxYear->months.at(std::size_t(month - 1)) =
                withLeaveSettings(m_index->monthSummary(pay.year, month))
                    .taxInput(pay.year)
                    .at(std::size_t(month - 1));
    }
    m_writtenMonths.clear();
    if (m_settingsChanged) {
        m_taxYear->settings = readTaxSettings(settingsPath(), pay.year);
        m_settingsChanged = false;
    }
    QString text;
    QStringList details;
    const YearTaxSettings &settings = m_taxYear->settings;
    if (!settings.problems.isEmpty()) {
        text = unusableTaxSettingsText(pay.year, settings.problems);
        for (const TaxSettingProblem &problem : settings.problems)
            details << taxSettingProblemText(problem);
    } else {
        TaxYearInput months = m_taxYear->months;
        months.at(std::size_t(pay.month - 1)) = {TaxMonthInput::Counted, pay.figures};
        const MonthTax tax =
            yearTax(pay.year, settings.settings, months, pay.month).at(std::size_t(pay.month - 1));
        if (tax.computed()) {
            m_shownTax = tax;
            text = QStringLiteral("个税 ") + groupedCentsText(tax.tax) + QStringLiteral("　实发 ") +
                   groupedCentsText(tax.takeHome);
            if (tax.bonusTax > 0)
                details << QStringLiteral("其中工资个税 %1，年终奖单独计税 %2")
                               .arg(groupedCentsText(tax.wageTax), groupedCentsText(tax.bonusTax));
        } else {
            text = taxProblemText(*tax.problem, pay.year);
        }
    }
    m_problem = m_shownTax ? QString() : text;
    if (settings.problems.isEmpty() && !settings.sectionFound)
        text += noTaxSectionHint;
    // The tooltip says what the line cannot: a reason whole, the bonus's
    // share, and how the tax was worked out, as the employer's report shows it.
    // A value quoted from tax.ini is shown as it is, never read as markup.
    QStringList tipLines = m_shownTax && details.isEmpty() && settings.sectionFound
                               ? QStringList()
                               : QStringList(text) + details;
    if (m_shownTax)
        tipLines += taxWorkingLines(*m_shownTax);
    const QString tip = plainToolTip(tipLines.join(u'\n'));
    QString slipText;
    bool slipDiffers = false;
    if (pay.slip.any()) {
        const SlipComparison comparison =
            compareSlip(pay.slip, pay.pay, m_shownTax ? &*m_shownTax : nullptr);
        slipText = slipNetText(comparison);
        const std::optional<Cents> &difference = comparison.line(SlipFigure::Net).difference;
        slipDiffers = difference && *difference != 0;
    }
    showLine(text, slipText, slipDiffers);
    // Each change of a tooltip is an event: sent only when it changes.
    if (tip != m_label->toolTip())
        m_label->setToolTip(tip);
}

void TakeHomeLine::showLine(const QString &text, const QString &slipText, bool slipDiffers)
{
    if (text == m_text && slipText == m_slipText && slipDiffers == m_slipDiffers)
        return;
    m_text = text;
    m_slipText = slipText;
    m_slipDiffers = slipDiffers;
    const QFontMetrics metrics = m_label->fontMetrics();
    const int width = m_label->contentsRect().width();
    // A long line is cut to the label's width.
    if (slipText.isEmpty()) {
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(metrics.elidedText(text, Qt::ElideRight, width));
        return;
    }
    // The slip's net pay is what the user came to compare: the tax's part
    // gives way to it. Only the difference takes the colour, and every part
    // is escaped, since a reason may quote tax.ini.
    const QString cut = metrics.elidedText(
        text, Qt::ElideRight, std::max(0, width - metrics.horizontalAdvance(slipGap + slipText)));
    const int differenceAt = slipText.lastIndexOf(slipGap);
    QString slipHtml = slipText.toHtmlEscaped();
    if (slipDiffers && differenceAt > 0)
        slipHtml = slipText.left(differenceAt).toHtmlEscaped() + slipGap +
                   QStringLiteral("<span style=\"color:") + QLatin1String(slipDifferenceColor) +
                   QStringLiteral("\">") + slipText.mid(differenceAt + 1).toHtmlEscaped() +
                   QStringLiteral("</span>");
    m_label->setTextFormat(Qt::RichText);
    m_label->setText(QStringLiteral("<span style=\"white-space:pre\">") +
                     (cut.isEmpty() ? QString() : cut.toHtmlEscaped() + slipGap) + slipHtml +
                     QStringLiteral("</span>"));
}

void TakeHomeLine::fileWritten(const QString &path)
{
    for (const YearMonth &month : m_index->renew(path)) {
        if (m_taxYear && month.year == m_taxYear->year && !m_writtenMonths.contains(month.month))
            m_writtenMonths << month.month;
    }
}

void TakeHomeLine::filesChanged(const QString &path)
{
    if (path.isEmpty())
        folderMayHaveChanged();
    else
        fileWritten(path);
}

void TakeHomeLine::folderMayHaveChanged()
{
    m_listFolder = true;
    m_settingsChanged = true;
}

void TakeHomeLine::settingsMayHaveChanged()
{
    m_settingsChanged = true;
}

void TakeHomeLine::leaveSettingsChanged()
{
    m_monthsChanged = true;
}

YearSummary TakeHomeLine::withLeaveSettings(YearSummary summary) const
{
    summary.setPaySettings(m_paySettings);
    return summary;
}

// The one place the window reads the year's record files of its data folder.
YearSummary TakeHomeLine::folderSummary(int year)
{
    m_index->update();
    return withLeaveSettings(m_index->yearSummary(year));
}

bool TakeHomeLine::selectSettings(int year, const SettingsCommand &command)
{
    TaxSettingsDialog dialog(year, readTaxSettings(settingsPath(), year), command.parent());
    return command.run(dialog, settingsPath(), writeTaxSettings, [this] {
        settingsMayHaveChanged();
        refresh();
    });
}

#include "takehomeline.h"

#include "numbertext.h"
#include "recordfolderindex.h"
#include "taxsettingsdialog.h"
#include "yearsummary.h"

#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>

namespace {

// Ends the line while tax.ini has no section of the shown year: the
// defaults then stand for settings the user has not given.
const QString noTaxSectionHint = QStringLiteral("（本年未设置，见个税设置）");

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

void TakeHomeLine::show(const MonthPay &pay)
{
    m_shownMonth.reset();
    if (const std::optional<TaxMonthFigures> figures = taxFiguresOf(pay))
        m_shownMonth = ShownMonth{pay.year, pay.month, *figures};
    refresh();
}

void TakeHomeLine::refresh()
{
    m_shownTax.reset();
    if (!m_shownMonth) {
        m_problem.clear();
        m_text.clear();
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
    // The tooltip says what the line cannot: a reason whole, the bonus's share.
    // A value quoted from tax.ini is shown as it is, never read as markup.
    QString tip = m_shownTax && details.isEmpty() && settings.sectionFound
                      ? QString()
                      : (QStringList(text) + details).join(u'\n');
    if (Qt::mightBeRichText(tip))
        tip = Qt::convertFromPlainText(tip);
    if (text != m_text) {
        // A long line is cut to the label's width.
        m_text = text;
        m_label->setText(m_label->fontMetrics().elidedText(text, Qt::ElideRight,
                                                           m_label->contentsRect().width()));
    }
    // Each change of a tooltip is an event: sent only when it changes.
    if (tip != m_label->toolTip())
        m_label->setToolTip(tip);
}

void TakeHomeLine::fileWritten(const QString &path)
{
    for (const YearMonth &month : m_index->renew(path)) {
        if (m_taxYear && month.year == m_taxYear->year && !m_writtenMonths.contains(month.month))
            m_writtenMonths << month.month;
    }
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

bool TakeHomeLine::selectSettings(int year, QWidget *parent, const WriteFailure &failed)
{
    TaxSettingsDialog dialog(year, readTaxSettings(settingsPath(), year), parent);
    // A failed write keeps the dialog open with what was typed in it.
    dialog.setSave([this, year, &failed](const TaxSettings &settings) {
        QString reason;
        if (writeTaxSettings(settingsPath(), year, settings, &reason))
            return true;
        failed(settingsPath(), reason);
        return false;
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settingsMayHaveChanged();
    refresh();
    return true;
}

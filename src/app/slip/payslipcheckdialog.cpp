#include "payslipcheckdialog.h"

#include "slipcheck.h"
#include "slipdifference.h"
#include "ui_payslipcheckdialog.h"

#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Shown where the program has no figure to set beside the slip's.
const QString noFigure = QStringLiteral("—");

// A figure as a slip prints it, up to two decimals, thousands grouped or
// not, and at most slipFigureMaximum (beyond is a typing slip). Anything else
// is refused as it is typed, so that a field holds either nothing or a figure.
class SlipFigureValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        static const QRegularExpression figure(QStringLiteral("^(\\d{1,9}(\\.\\d{0,2})?)?$"));
        const QString plain = QString(input).remove(u',');
        if (!figure.match(plain).hasMatch())
            return Invalid;
        return centsOf(plain).value_or(0) <= slipFigureMaximum ? Acceptable : Invalid;
    }
};

std::optional<Cents> typedFigure(const QLineEdit *field)
{
    return centsOf(field->text().remove(u','));
}

QString figureText(const std::optional<Cents> &amount)
{
    return amount ? groupedCentsText(*amount) : noFigure;
}

} // namespace

PaySlipCheckDialog::PaySlipCheckDialog(const EmployerSlip &slip, const MonthPay &pay,
                                       const std::optional<MonthTax> &tax,
                                       const QString &taxProblem, QWidget *parent)
    : QDialog(parent), ui(new Ui::PaySlipCheckDialog), m_pay(pay), m_tax(tax)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    ui->monthLabel->setText(QString::number(pay.year) + QStringLiteral("年") +
                            QString::number(pay.month) + QStringLiteral("月"));
    m_rows = {{{ui->grossLineEdit, ui->grossProgramLabel, ui->grossDifferenceLabel},
               {ui->overtimeLineEdit, ui->overtimeProgramLabel, ui->overtimeDifferenceLabel},
               {ui->taxLineEdit, ui->taxProgramLabel, ui->taxDifferenceLabel},
               {ui->netLineEdit, ui->netProgramLabel, ui->netDifferenceLabel}}};
    for (const FigureRow &row : m_rows) {
        row.slip->setValidator(new SlipFigureValidator(row.slip));
        connect(row.slip, &QLineEdit::textChanged, this, &PaySlipCheckDialog::compare);
    }
    showSlip(slip);
    showTaxWorking(taxProblem);
    compare();
}

PaySlipCheckDialog::~PaySlipCheckDialog() = default;

void PaySlipCheckDialog::showSlip(const EmployerSlip &slip)
{
    for (std::size_t figure = 0; figure < m_rows.size(); ++figure) {
        const std::optional<Cents> &amount = slip.figures.at(figure);
        m_rows.at(figure).slip->setText(amount ? groupedCentsText(*amount) : QString());
    }
}

void PaySlipCheckDialog::showTaxWorking(const QString &taxProblem)
{
    ui->taxWorkingLabel->setText(m_tax ? taxWorkingLines(*m_tax).join(u'\n') : taxProblem);
}

EmployerSlip PaySlipCheckDialog::slip() const
{
    EmployerSlip slip;
    for (std::size_t figure = 0; figure < m_rows.size(); ++figure)
        slip.figures.at(figure) = typedFigure(m_rows.at(figure).slip);
    return slip;
}

void PaySlipCheckDialog::compare()
{
    static const QString differenceStyle =
        QStringLiteral("color: ") + QLatin1String(slipDifferenceColor) + u';';
    const SlipComparison comparison = compareSlip(slip(), m_pay, m_tax ? &*m_tax : nullptr);
    for (std::size_t figure = 0; figure < m_rows.size(); ++figure) {
        const SlipLine &line = comparison.lines.at(figure);
        const FigureRow &row = m_rows.at(figure);
        row.program->setText(figureText(line.program));
        // Nothing typed, nothing to compare; a figure typed beside none of
        // the program's has a difference no one can tell.
        row.difference->setText(!line.slip ? QString() : figureText(line.difference));
        const bool differs = line.difference && *line.difference != 0;
        const QString style = differs ? differenceStyle : QString();
        if (row.difference->styleSheet() != style)
            row.difference->setStyleSheet(style);
    }
    QString base;
    if (comparison.impliedOvertimeBase)
        base = QStringLiteral("工资条的加班费相当于加班基数 ") +
               groupedCentsText(*comparison.impliedOvertimeBase * 100) +
               QStringLiteral("；本程序按加班基数 ") +
               groupedCentsText(Cents(comparison.overtimeBase) * 100) + QStringLiteral(" 计算");
    ui->overtimeBaseLabel->setText(base);
    if (ui->overtimeBaseLabel->isHidden() != base.isEmpty()) {
        ui->overtimeBaseLabel->setVisible(!base.isEmpty());
        growToFit();
    }
}

// Qt 5 gives the dialog its size hint before the wrapped text has its
// height for the dialog's width, so the first size is measured once shown.
void PaySlipCheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    growToFit();
}

// A line that comes while the user types takes no room from the others: the
// dialog grows instead (the wrapped text above asks its height for its width,
// which a dialog's minimum size does not follow).
void PaySlipCheckDialog::growToFit()
{
    if (!isVisible())
        return;
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalMinimumSize().height();
    if (height() < needed)
        resize(width(), needed);
}

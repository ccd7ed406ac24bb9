/*
 * Shows one year's tax settings in a form and reads them back on acceptance. The constructor lists
 * the problems found in the file, fills the fields, and then switches off the rules that do not
 * apply in the year, in that order. Amounts are held in cents but edited as decimals with two
 * places of cents, so they are converted in both directions. Accepting passes the result to the
 * save function and closes only if it succeeds.
 */
#include "taxsettingsdialog.h"

#include "ui_taxsettingsdialog.h"

#include <QPushButton>
#include <cmath>

namespace {

// Rounds rather than truncates, since a decimal amount is seldom exact in binary: 0.29 * 100 comes
// to just under 29, which a plain cast would turn into 28 cents.
Cents centsOfField(const QDoubleSpinBox *field)
{
    return Cents(std::llround(field->value() * 100));
}

} // namespace

TaxSettingsDialog::TaxSettingsDialog(int year, const YearTaxSettings &read, QWidget *parent)
    : QDialog(parent), ui(new Ui::TaxSettingsDialog), m_year(year)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    ui->yearLabel->setText(QStringLiteral("%1年").arg(year));
    // The first record month can never lie before the start month. With 3 and 5 shown, raising the
    // start to 7 lifts the record month to 7 as well; lowering the start again leaves it at 7.
    connect(ui->startMonthSpinBox, qOverload<int>(&QSpinBox::valueChanged),
            ui->firstRecordMonthSpinBox, &QSpinBox::setMinimum);

    QStringList problems;
    bool wholeFile = false;
    for (const TaxSettingProblem &problem : read.problems) {
        problems << taxSettingProblemText(problem);
        wholeFile = wholeFile || isTaxFileProblem(problem);
    }
    if (wholeFile)
        problems.prepend(taxSettingsFileName + QStringLiteral(" 不是个税设置文件，不能在这里保存；"
                                                              "请先用文本编辑器改正它："));
    else if (!problems.isEmpty())
        problems.prepend(taxSettingsFileName +
                         QStringLiteral(" 中本年的这些设置无效，下面显示的是默认值，"
                                        "按“确定”会替换它们（无法识别的行改为注释保留）："));
    ui->problemLabel->setText(problems.join(u'\n'));
    ui->problemLabel->setVisible(!problems.isEmpty());

    // The year's rules come second, because they clear fields that showSettings() has just filled.
    showSettings(read.settings);
    showYearRules();
}

TaxSettingsDialog::~TaxSettingsDialog() = default;

// The position in this array is the index into TaxSettings::pretax for both filling and reading
// the form, so the order here must match the meaning of that array's entries.
std::array<QCheckBox *, pretaxFieldCount> TaxSettingsDialog::pretaxBoxes() const
{
    return {ui->pretaxMealCheckBox, ui->pretaxSocialCheckBox, ui->pretaxOtherCheckBox};
}

void TaxSettingsDialog::showSettings(const TaxSettings &settings)
{
    ui->startMonthSpinBox->setValue(settings.startMonth);
    // Set directly because a spin box sends no valueChanged when it is given the value it already
    // has. It also has to precede the next line, as a value below the minimum would be raised to
    // it.
    ui->firstRecordMonthSpinBox->setMinimum(settings.startMonth);
    ui->firstRecordMonthSpinBox->setValue(settings.firstRecordMonth);
    // Cents to the form's unit: 123456 shows as 1234.56, and centsOfField() turns it back into
    // 123456.
    ui->priorIncomeSpinBox->setValue(double(settings.priorIncome) / 100);
    ui->priorPretaxSpinBox->setValue(double(settings.priorPretax) / 100);
    ui->priorTaxSpinBox->setValue(double(settings.priorTax) / 100);
    ui->firstIncomeCheckBox->setChecked(settings.firstIncome);
    ui->lowIncomeCheckBox->setChecked(settings.lowIncome);
    ui->specialDeductionsSpinBox->setValue(double(settings.specialDeductions) / 100);
    ui->otherDeductionsSpinBox->setValue(double(settings.otherDeductions) / 100);
    const auto boxes = pretaxBoxes();
    for (std::size_t field = 0; field < boxes.size(); ++field)
        boxes.at(field)->setChecked(settings.pretax.at(field));
    ui->annualBonusMonthSpinBox->setValue(settings.annualBonusMonth);
}

// A rule that does not apply in the year cannot be chosen; one already in the
// file shows unchecked, so that saving writes a section the year can use.
void TaxSettingsDialog::showYearRules()
{
    // Appends to the note's present text, so running this twice on one form would repeat the
    // reason. A field that does not apply falls back to unchecked or to its minimum, depending on
    // which cast succeeds.
    const auto offer = [](QWidget *field, QLabel *note, bool applies, const QString &why) {
        field->setEnabled(applies);
        if (!applies) {
            if (auto *box = qobject_cast<QCheckBox *>(field))
                box->setChecked(false);
            else if (auto *month = qobject_cast<QSpinBox *>(field))
                month->setValue(month->minimum());
            note->setText(note->text() + why);
        }
    };
    offer(ui->firstIncomeCheckBox, ui->firstIncomeNote, m_year >= firstIncomeFirstYear,
          QStringLiteral("%1年不适用。").arg(m_year));
    offer(ui->lowIncomeCheckBox, ui->lowIncomeNote, m_year >= lowIncomeFirstYear,
          QStringLiteral("%1年不适用。").arg(m_year));
    // Unlike the two rules above, which begin in a year, this one ends: its last year still offers
    // the field, and the note names the year after it.
    offer(
        ui->annualBonusMonthSpinBox, ui->annualBonusMonthNote, m_year <= annualBonusLastYear,
        QStringLiteral("%1年起年终奖并入工资计税，不能再单独计税。").arg(annualBonusLastYear + 1));
    if (m_year < cumulativeMethodFirstYear)
        ui->introLabel->setText(
            QStringLiteral("2019年以前个税规则不同，本程序不计算%1年的个税。").arg(m_year));
}

// Disabled fields are read like the others, so a rule switched off for the year goes to the save
// function with the value it was reset to.
TaxSettings TaxSettingsDialog::settings() const
{
    TaxSettings settings;
    settings.startMonth = ui->startMonthSpinBox->value();
    settings.firstRecordMonth = ui->firstRecordMonthSpinBox->value();
    settings.priorIncome = centsOfField(ui->priorIncomeSpinBox);
    settings.priorPretax = centsOfField(ui->priorPretaxSpinBox);
    settings.priorTax = centsOfField(ui->priorTaxSpinBox);
    settings.firstIncome = ui->firstIncomeCheckBox->isChecked();
    settings.lowIncome = ui->lowIncomeCheckBox->isChecked();
    settings.specialDeductions = centsOfField(ui->specialDeductionsSpinBox);
    settings.otherDeductions = centsOfField(ui->otherDeductionsSpinBox);
    const auto boxes = pretaxBoxes();
    for (std::size_t field = 0; field < boxes.size(); ++field)
        settings.pretax.at(field) = boxes.at(field)->isChecked();
    settings.annualBonusMonth = ui->annualBonusMonthSpinBox->value();
    return settings;
}

void TaxSettingsDialog::accept()
{
    // Saving comes before closing: a refusal returns early and leaves the form open as it was
    // filled in. With no save function set, the dialog is simply accepted.
    if (m_save && !m_save(settings()))
        return;
    QDialog::accept();
}

/*
 * Fills a form from one year's leave settings, puts the problems found in the file above it, and
 * turns the form back into rules when it is accepted. The constructor fixes the start day to
 * compare with, and each later change of that field decides whether the note on saved months
 * shows. Accepting hands the rules to the save function, whose answer decides whether the dialog
 * closes.
 */
#include "paysettingsdialog.h"

#include "ui_paysettingsdialog.h"

#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// The entries of personalLeaveComboBox, in the form's order.
constexpr int byHoursEntry = 0;
constexpr int byAttendanceEntry = 1;

} // namespace

PaySettingsDialog::PaySettingsDialog(int year, const YearPaySettings &read, QWidget *parent)
    : QDialog(parent), ui(new Ui::PaySettingsDialog), m_year(year)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    ui->yearLabel->setText(QString::number(year) + QStringLiteral("年"));

    QStringList problems;
    // One problem with the file as a whole is enough to switch the heading below, whatever other
    // problems are listed with it.
    bool wholeFile = false;
    for (const PaySettingProblem &problem : read.problems) {
        problems << paySettingProblemText(problem);
        wholeFile = wholeFile || isPayFileProblem(problem);
    }
    if (wholeFile)
        problems.prepend(paySettingsFileName +
                         QStringLiteral(" 不是请假与加班设置文件，不能在这里保存，"
                                        "请假暂按默认设置计算；请先用文本编辑器改正它："));
    else if (!problems.isEmpty())
        problems.prepend(paySettingsFileName +
                         QStringLiteral(" 中本年的这些设置无效，本年的请假暂按默认设置计算，"
                                        "下面显示的就是默认值；按“确定”会替换它们"
                                        "（无法识别的行改为注释保留）："));
    ui->problemLabel->setText(problems.join(u'\n'));
    ui->problemLabel->setVisible(!problems.isEmpty());

    showRules(read.rules);
    m_readStartDay = read.rules.periodStartDay;
    ui->savedMonthsLabel->hide();
    // Connected after showRules(), so that filling the form does not run the slot.
    connect(ui->periodStartDaySpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &PaySettingsDialog::showSavedMonthsNote);
}

void PaySettingsDialog::setSavedMonths(int months)
{
    m_savedMonths = months;
    showSavedMonthsNote();
}

// The note needs both a changed start day and saved months. With 1 read and 3 months saved,
// choosing 26 shows it and going back to 1 hides it; with 0 months it stays hidden.
void PaySettingsDialog::showSavedMonthsNote()
{
    const bool changed = ui->periodStartDaySpinBox->value() != m_readStartDay;
    ui->savedMonthsLabel->setText(
        QStringLiteral("%1年已保存%2个月的记录；已保存的月份仍按保存时的计发时段计算，"
                       "新的起始日只用于之后新建的月份。")
            .arg(m_year)
            .arg(m_savedMonths));
    const bool shown = changed && m_savedMonths > 0;
    // isVisibleTo() answers for the label even before the dialog is on screen, when isVisible()
    // would be false for every child.
    if (shown == ui->savedMonthsLabel->isVisibleTo(this))
        return;
    ui->savedMonthsLabel->setVisible(shown);
    // The note takes a line of its own: the open dialog grows by it rather
    // than squeezing the sentences above.
    if (shown && isVisible()) {
        // The layout must take in the label just shown before sizeHint() can count it. The larger
        // of the two heights keeps a dialog the user has made taller from shrinking.
        layout()->activate();
        resize(width(), std::max(height(), sizeHint().height()));
    }
}

// Defined here because deleting the form through QScopedPointer needs its complete type, which the
// header only declares.
PaySettingsDialog::~PaySettingsDialog() = default;

void PaySettingsDialog::showRules(const LeaveRules &rules)
{
    ui->personalLeaveComboBox->setCurrentIndex(
        rules.personalLeave == LeaveRules::PersonalLeave::Attendance ? byAttendanceEntry
                                                                     : byHoursEntry);
    ui->sickPayPercentSpinBox->setValue(rules.sickPayPercent);
    ui->minimumWageSpinBox->setValue(rules.minimumWage);
    ui->annualLeaveDaysSpinBox->setValue(rules.annualLeaveDays);
    ui->periodStartDaySpinBox->setValue(rules.periodStartDay);
}

LeaveRules PaySettingsDialog::rules() const
{
    LeaveRules rules;
    rules.personalLeave = ui->personalLeaveComboBox->currentIndex() == byAttendanceEntry
                              ? LeaveRules::PersonalLeave::Attendance
                              : LeaveRules::PersonalLeave::Hours;
    rules.sickPayPercent = ui->sickPayPercentSpinBox->value();
    rules.minimumWage = ui->minimumWageSpinBox->value();
    rules.annualLeaveDays = ui->annualLeaveDaysSpinBox->value();
    rules.periodStartDay = ui->periodStartDaySpinBox->value();
    return rules;
}

void PaySettingsDialog::accept()
{
    // With no save function set, the dialog is accepted and nothing is written.
    if (m_save && !m_save(rules()))
        return;
    QDialog::accept();
}

#ifndef PAYSETTINGSDIALOG_H
#define PAYSETTINGSDIALOG_H

// The leave settings of one year, edited in Chinese, each with a sentence
// that says what it means and an example (the form, paysettingsdialog.ui,
// holds the texts and the ranges). The dialog only edits: its opener reads
// pay.ini, opens it with the year's settings and gives it the function that
// writes them (setSave); the dialog closes on 确定 only when that write
// succeeds, so that nothing typed in it is lost to a failed write.

#include "paysettings.h"

#include <QDialog>
#include <QScopedPointer>
#include <functional>

namespace Ui {
class PaySettingsDialog;
}

class PaySettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `read` is what pay.ini holds for `year`; its problems are listed, and
    // the settings show the defaults the year is priced with meanwhile.
    PaySettingsDialog(int year, const YearPaySettings &read, QWidget *parent = nullptr);
    ~PaySettingsDialog() override;

    int year() const { return m_year; }
    LeaveRules rules() const;

    // Writes the settings shown; false when they could not be written (the
    // function has told the user why).
    using Save = std::function<bool(const LeaveRules &rules)>;
    void setSave(Save save) { m_save = std::move(save); }

    // How many months of the year have record files: changing the start day
    // then says that those months keep the period they were saved with.
    void setSavedMonths(int months);

    void accept() override;

private:
    void showRules(const LeaveRules &rules);
    void showSavedMonthsNote();

    QScopedPointer<Ui::PaySettingsDialog> ui;
    int m_year;
    int m_savedMonths = 0;
    int m_readStartDay = 1;
    Save m_save;
};

#endif // PAYSETTINGSDIALOG_H

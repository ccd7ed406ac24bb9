#ifndef TAXSETTINGSDIALOG_H
#define TAXSETTINGSDIALOG_H

// The tax settings of one year, edited in Chinese, each with a sentence that
// says what it means (the form, taxsettingsdialog.ui, holds the texts and the
// ranges). The dialog only edits: the window reads tax.ini, opens it with the
// year's settings and gives it the function that writes them (setSave); the
// dialog closes on 确定 only when that write succeeds, so that nothing typed
// in it is lost to a failed write.
//
// What drives what:
// - startMonthSpinBox changed -> firstRecordMonthSpinBox may not go below it.
// - the year -> the flags and the annual bonus month are offered only in the
//   years their rules apply; a note says why one is not.

#include "taxsettings.h"

#include <QDialog>
#include <QScopedPointer>
#include <functional>

namespace Ui {
class TaxSettingsDialog;
}
class QCheckBox;

class TaxSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `read` is what tax.ini holds for `year`; its problems are listed, and
    // the settings they concern show their defaults until the user saves.
    TaxSettingsDialog(int year, const YearTaxSettings &read, QWidget *parent = nullptr);
    ~TaxSettingsDialog() override;

    int year() const { return m_year; }
    TaxSettings settings() const;

    // Writes the settings shown; false when they could not be written (the
    // function has told the user why).
    using Save = std::function<bool(const TaxSettings &settings)>;
    void setSave(Save save) { m_save = std::move(save); }

    void accept() override;

private:
    void showSettings(const TaxSettings &settings);
    void showYearRules();
    std::array<QCheckBox *, pretaxFieldCount> pretaxBoxes() const;

    QScopedPointer<Ui::TaxSettingsDialog> ui;
    int m_year;
    Save m_save;
};

#endif // TAXSETTINGSDIALOG_H

#pragma once
// The compliance page of the shadow statistics: for the chosen receptor and year the shadow
// time of every day and the running yearly total against the two limits (settings), as a table
// and as charts; days over the limit stand out. Exports the report of all receptors as PDF or
// CSV. The figures follow the limits at once.
#include <QWidget>

#include "core/app/TranslationTable.h"
#include "core/report/StatisticsReportInfo.h"
#include "core/statistics/ShadowCompliance.h"
#include "gui/statistics/ReportExport.h"

class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class Session;
struct ShadowResult;

class ShadowCompliancePage : public QWidget {
    Q_OBJECT
public:
    // `windowTexts`: the statistics window's table (captions of this page).
    ShadowCompliancePage(Session& session, const TranslationTable& windowTexts, QWidget* parent);

    // The finished calculation; borrowed while the window is open.
    void SetResult(const ShadowResult* result);
    void SetReceptor(int index);
    void SetLimits(int dayMinutes, int yearHours);
    void SetYear(int year);

    const ShadowCompliance& Compliance() const { return compliance_; }
    int Year() const { return year_; }
    QTableWidget* DaysTable() const { return days_; }
    QLabel* Summary() const { return summary_; }
    QChartView* DayChart() const { return dayView_; }
    QChartView* YearChart() const { return yearView_; }

    // The report of all receptors; false (after telling the user) when it cannot be written.
    // The file name the export dialogs offer, without suffix.
    void SetFileName(const QString& name) { fileName_ = name; }
    bool ExportPdf(const QString& path);
    bool ExportCsv(const QString& path);

Q_SIGNALS:
    // A report file was written completely.
    void Exported(const QString& path);

private:
    void Recompute();
    void LabelMonths();
    void Refill();
    void FillYears();
    void FillTable(const ReceptorCompliance& r);
    void FillCharts(const ReceptorCompliance& r);
    StatisticsReportInfo ReportInfo() const;
    ReportExport::Writer Writer(bool pdf) const;
    bool Save(bool pdf, const QString& path);
    void AskAndSave(bool pdf);

    Session& session_;
    TranslationTable texts_;
    QString fileName_;
    TranslationTable reportTexts_{QStringLiteral("ComplianceReport")};
    const ShadowResult* result_ = nullptr;
    ShadowCompliance compliance_;
    int receptor_ = -1;
    int year_ = 0;

    QSpinBox* dayLimit_ = nullptr;
    QSpinBox* yearLimit_ = nullptr;
    QComboBox* years_ = nullptr;
    QPushButton* pdf_ = nullptr;
    QPushButton* csv_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* days_ = nullptr;
    QChartView* dayView_ = nullptr;
    QChartView* yearView_ = nullptr;
};

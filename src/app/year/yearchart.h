#ifndef YEARCHART_H
#define YEARCHART_H

// The chart under the year summary's table: the parts of each month's pay as
// stacked bars, the total and the take-home pay as lines, for the counted
// months of the twelve.

#include "charts.h"

class YearSummary;

// Shows the chart of `summary`, the months of `year`, in `view`, in place of
// the chart it showed. The view never gets smaller than the chart's axis
// labels need to be shown whole.
void showYearChart(QChartView *view, const YearSummary &summary, int year);

#endif // YEARCHART_H

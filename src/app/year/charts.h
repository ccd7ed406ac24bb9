#ifndef CHARTS_H
#define CHARTS_H

// The chart classes by their plain names: Qt 5 keeps them in a namespace of
// their own, Qt 6 in Qt's.
#include <QChartView>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
QT_CHARTS_USE_NAMESPACE
#endif

#endif // CHARTS_H

#ifndef SLIPDIFFERENCE_H
#define SLIPDIFFERENCE_H

// A figure of the employer's slip that differs from the program's is shown in
// the colour the dialogs give a problem, wherever it is shown.
constexpr const char *slipDifferenceColor = "#B00020";

#endif // SLIPDIFFERENCE_H

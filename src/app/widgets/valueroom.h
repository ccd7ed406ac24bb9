#ifndef VALUEROOM_H
#define VALUEROOM_H

class QSpinBox;

// Keeps a spin box that takes its width from its own size hint (the year and
// the month) wide enough for its widest value in its font. The toolkit's hint
// leaves Qt 5's field a few pixels short of "2026" with a desktop font of
// 10 pt; the room is measured on the field's text part itself, whatever the
// style draws around it, each time that part is laid out again.
void keepValuesWhole(QSpinBox *field);

#endif // VALUEROOM_H

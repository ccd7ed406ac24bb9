#ifndef PLAINTIP_H
#define PLAINTIP_H

class QString;

// A tooltip of text that comes from files (a holiday's name in
// arrangements.txt, a value of pay.ini, a file's name): the toolkit shows a
// tooltip that looks like markup as markup, so "<h1>" would be large and
// "<img>" would load a picture. Such text is turned into markup that shows
// it as it is; other text is left as it is.
QString plainToolTip(const QString &text);

#endif // PLAINTIP_H

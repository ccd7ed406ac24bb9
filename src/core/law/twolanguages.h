#ifndef TWOLANGUAGES_H
#define TWOLANGUAGES_H

// A message of the law's rules as the window gives it, in Chinese, and as
// salary-record gives it, in English, written side by side in one table row,
// with named places ({year}, {key}) that each language puts where its
// sentence needs them.

#include <QString>
#include <QStringView>
#include <initializer_list>

struct TwoLanguages
{
    const char16_t *chinese;
    const char16_t *english;
};

enum class Language
{
    Chinese,
    English
};

QStringView in(Language language, const TwoLanguages &text);

struct Placeholder
{
    QStringView name;
    QString value;
};

// `pattern` with each {name} replaced by its value, in one pass: a value
// from a file may hold braces, or a "%1", of its own. Every name of the
// pattern is one of `placeholders`.
QString filled(QStringView pattern, std::initializer_list<Placeholder> placeholders);

#endif // TWOLANGUAGES_H

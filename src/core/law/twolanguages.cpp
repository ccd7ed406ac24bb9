/*
 * Picks one language's wording of a message and puts values into its named places, copying the
 * text between them unchanged.
 */
#include "twolanguages.h"

#include <algorithm>

QStringView in(Language language, const TwoLanguages &text)
{
    return language == Language::Chinese ? text.chinese : text.english;
}

QString filled(QStringView pattern, std::initializer_list<Placeholder> placeholders)
{
    QString text;
    qsizetype done = 0;
    for (qsizetype open = pattern.indexOf(u'{'); open >= 0; open = pattern.indexOf(u'{', done)) {
        const qsizetype close = pattern.indexOf(u'}', open);
        // For "{year}" at the start, open is 0 and close is 5, so the name is the 4 characters
        // from 1.
        const QStringView name = pattern.mid(open + 1, close - open - 1);
        const auto placeholder =
            std::find_if(placeholders.begin(), placeholders.end(),
                         [name](const Placeholder &given) { return given.name == name; });
        Q_ASSERT(placeholder != placeholders.end());
        text += pattern.mid(done, open - done);
        text += placeholder->value;
        done = close + 1;
    }
    text += pattern.mid(done);
    return text;
}

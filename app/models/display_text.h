#pragma once

#include <QString>
#include <QStringList>

// Texts from the service as they are shown. Control characters go (a line break stays where lines
// are allowed), and so do the explicit direction controls (embeddings, overrides, isolates): a name
// like "U+202E evil gnp.exe" must not read as "exe.png live", nor turn the text around it. A text
// with right-to-left letters is shown as an isolated run (FSI ... PDI), so that it cannot reorder
// what surrounds it. At most maxLength characters are kept, an ellipsis marking the cut: what a
// view lays out of one text stays bounded whatever the service sends.
enum class TextLines { One, Many };
QString displayText(const QString& text, TextLines lines = TextLines::One, qsizetype maxLength = -1);

// The first maxCount texts, each as displayText with maxLength.
QStringList displayTexts(const QStringList& texts, qsizetype maxCount, qsizetype maxLength);

// A long text cut into pieces of at most maxLength characters, for a view that lays out only the
// pieces near what it shows: at paragraph breaks first, then at the last space that fits, never
// inside a surrogate pair. Empty text gives no pieces.
QStringList textPieces(const QString& text, qsizetype maxLength);

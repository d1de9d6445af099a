/*
 * Cleans and bounds text for views, and cuts long text into pieces. displayText walks the text one
 * code point at a time, drops what must not be shown, counts what it keeps, and adds the ellipsis
 * and isolate marks last. displayTexts runs it over the front of a list, one line per text.
 * textPieces stands apart: it only cuts, and filters nothing.
 */
#include "display_text.h"

namespace {

bool isDirectionControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isRightToLeft(char32_t c) {
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL;
}

} // namespace

QString displayText(const QString& text, TextLines lines, qsizetype maxLength) {
    QString shown;
    shown.reserve(maxLength >= 0 ? std::min(text.size(), maxLength + 1) : text.size());
    bool rightToLeft = false;
    bool cut = false;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        // A surrogate pair is joined here and counts as one character toward maxLength; the index
        // still advances by two units.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const QStringView character = QStringView(text).mid(i, units);
        i += units;
        if (c == u'\n' && lines == TextLines::Many) {
            // kept
        } else if (QChar::category(c) == QChar::Other_Control || isDirectionControl(c)) {
            continue;
        } else if (QChar::isLowSurrogate(c) || QChar::isHighSurrogate(c)) {
            continue; // a lone half of a pair is no character
        }
        // Tested only after the filters, so dropped characters cause no ellipsis: with maxLength
        // 3, "abc" plus a control character stays "abc", while "abcd" becomes "abc…".
        if (maxLength >= 0 && kept == maxLength) {
            cut = true;
            break;
        }
        rightToLeft = rightToLeft || isRightToLeft(c);
        shown += character;
        ++kept;
    }
    if (cut)
        shown += QChar(0x2026);
    // Added after the loop, since the filter above would remove these very marks. Only kept
    // letters count, not those past the cut.
    if (rightToLeft)
        return QChar(0x2068) + shown + QChar(0x2069);
    return shown;
}

QStringList displayTexts(const QStringList& texts, qsizetype maxCount, qsizetype maxLength) {
    QStringList shown;
    const qsizetype count = std::min(texts.size(), maxCount);
    shown.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        shown.append(displayText(texts.at(i), TextLines::One, maxLength));
    return shown;
}

QStringList textPieces(const QString& text, qsizetype maxLength) {
    QStringList pieces;
    // At least 2, so that a surrogate pair fits: with 1, stepping back from a high surrogate would
    // make the cut 0 and the loop would never advance.
    maxLength = std::max<qsizetype>(2, maxLength);
    for (QStringView paragraph : QStringView(text).split(u'\n')) {
        if (paragraph.isEmpty()) {
            // A blank line stays a blank line between the pieces around it.
            if (!pieces.isEmpty())
                pieces.last() += u'\n';
            continue;
        }
        while (paragraph.size() > maxLength) {
            // With maxLength 5, "ab cd ef" has its last fitting space at 2, so the pieces are "ab
            // " and "cd ef". No space (-1), or one only at 0, forces a cut at full length.
            qsizetype cut = paragraph.left(maxLength).lastIndexOf(u' ');
            if (cut <= 0) {
                cut = maxLength;
                if (paragraph.at(cut - 1).isHighSurrogate())
                    --cut;
            } else {
                ++cut; // the space ends the piece before the cut
            }
            pieces.append(paragraph.left(cut).toString());
            paragraph = paragraph.mid(cut);
        }
        pieces.append(paragraph.toString());
    }
    return pieces;
}

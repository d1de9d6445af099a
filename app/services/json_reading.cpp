#include "json_reading.h"

#include "services/failure.h"

int jsonNesting(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
            break;
        case ']':
        case '}':
            // Unbalanced closers are the parser's to report.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

Json readJsonText(std::string_view text) {
    if (jsonNesting(text) > maxJsonNesting)
        throw FormatFailure(qtTrId("answerNestedTooDeep").arg(maxJsonNesting));
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw FormatFailure(QStringLiteral("Invalid JSON in the response: ") + QString::fromUtf8(e.what()));
    }
}

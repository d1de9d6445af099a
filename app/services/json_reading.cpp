/*
 * Both readers scan the text for bracket depth first, so an answer nested too deep is refused
 * before the parser builds anything. One then parses the whole text into a tree. The other feeds
 * parser events to a handler that assembles one top-level element at a time and passes it on once
 * complete. The handler stops the parser by returning false and leaves the reason in a field,
 * which the reader turns into a false result or a Failure. Elements passed on before a later
 * syntax error are not taken back.
 */
#include "json_reading.h"

#include "core/failure.h"

#include <optional>
#include <vector>

int jsonNesting(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash covers just the next character: in "a\"[" the escaped quote does not end
            // the string, so the bracket is not counted.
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
        throw Failure::body(qtTrId("answerNestedTooDeep").arg(maxJsonNesting));
    try {
        // Catching the library's base exception also covers numbers out of range, such as 1e999,
        // which are not syntax errors.
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw Failure::body(QStringLiteral("Invalid JSON in the response: ") + QString::fromUtf8(e.what()));
    }
}

namespace {

// Builds one element of the top-level array at a time. `m_open` holds the containers being filled,
// innermost last: each points into its parent, which nothing changes until it is closed.
class ArrayElementReader final : public nlohmann::json_sax<Json> {
public:
    explicit ArrayElementReader(const std::function<void(Json&&)>& each)
        : m_each(each) {}

    bool notAnArray = false;
    std::optional<std::string> error; // what the tree parser would have thrown


    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(Json(value)); }
    bool string(string_t& value) override { return add(Json(std::move(value))); }
    bool binary(binary_t& value) override { return add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    // The first array is the list itself and is never built: in [[1],2] the outer bracket sets
    // m_inTop, and the inner one opens a container.
    bool start_array(std::size_t) override {
        if (!m_inTop) {
            m_inTop = true;
            return true;
        }
        return open(Json::array());
    }
    // One slot serves all depths, because place() uses the key as soon as its value or container
    // starts, before an inner key can overwrite it.
    bool key(string_t& value) override {
        m_key = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override {
        if (m_open.empty()) // the top-level array
            return true;
        return close();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception) override {
        // Not only parse errors come here: a number too large for a double is out of range.
        error = exception.what();
        return false;
    }

private:
    Json* place(Json&& value) {
        Json& parent = *m_open.back();
        if (parent.is_object()) {
            // As the tree parser does: of two equal keys, the later value stays.
            Json& slot = parent[m_key];
            slot = std::move(value);
            return &slot;
        }
        parent.push_back(std::move(value));
        return &parent.back();
    }
    bool add(Json&& value) {
        // A bare value before any array, such as the text 5, ends the parse here.
        if (!m_inTop) {
            notAnArray = true;
            return false;
        }
        if (m_open.empty())
            m_each(std::move(value));
        else
            place(std::move(value));
        return true;
    }
    bool open(Json&& container) {
        if (!m_inTop) {
            notAnArray = true;
            return false;
        }
        if (m_open.empty()) {
            // The previous element was moved out of m_element, so it needs a fresh value before it
            // is filled again.
            m_element = std::move(container);
            m_open.push_back(&m_element);
        } else {
            m_open.push_back(place(std::move(container)));
        }
        return true;
    }
    bool close() {
        // Popped first, so that an empty stack means the element itself has closed and not a
        // container inside it.
        m_open.pop_back();
        if (m_open.empty())
            m_each(std::move(m_element));
        return true;
    }

    // Held by reference: the function must outlive the reader.
    const std::function<void(Json&&)>& m_each;
    bool m_inTop = false;
    Json m_element;
    std::vector<Json*> m_open;
    std::string m_key;
};

} // namespace

bool readJsonArray(std::string_view text, const std::function<void(Json&&)>& each) {
    if (jsonNesting(text) > maxJsonNesting)
        throw Failure::body(qtTrId("answerNestedTooDeep").arg(maxJsonNesting));
    ArrayElementReader reader(each);
    // The returned flag is not needed, since the reader's two fields tell why parsing stopped.
    // Empty text counts as a parse error and throws; [1] x hands over 1 and then throws.
    Json::sax_parse(text, &reader);
    if (reader.notAnArray)
        return false;
    if (reader.error)
        throw Failure::body(QStringLiteral("Invalid JSON in the response: ") + QString::fromStdString(*reader.error));
    return true;
}

#include "secret_field_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr char kLabelProperty[] = "secretLabel";

class SecretFieldAccessible : public QAccessibleObject,
                              public QAccessibleTextInterface,
                              public QAccessibleActionInterface {
public:
    explicit SecretFieldAccessible(QQuickItem* item)
        : QAccessibleObject(item)
        , m_item(item) {}

    bool isValid() const override { return !m_item.isNull(); }
    QWindow* window() const override { return m_item ? m_item->window() : nullptr; }

    QAccessibleInterface* parent() const override {
        if (!m_item)
            return nullptr;
        QQuickWindow* window = m_item->window();
        QQuickItem* content = window ? window->contentItem() : nullptr;
        // The nearest ancestor that is in the tree; below the window's content, the window itself.
        for (QQuickItem* up = m_item->parentItem(); up; up = up->parentItem()) {
            if (up == content)
                return QAccessible::queryAccessibleInterface(window);
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(up))
                return iface;
        }
        return nullptr;
    }
    // The field's own parts (outline, floating label) are drawing only; its eye button is a sibling.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!m_item)
            return state;
        state.passwordEdit = secret();
        state.editable = true;
        state.focusable = true;
        state.focused = m_item->hasActiveFocus();
        state.invisible = !m_item->isVisible();
        state.disabled = !m_item->isEnabled();
        state.offscreen = !state.invisible && m_item->window() &&
                          !m_item->mapRectToScene(m_item->boundingRect())
                               .intersects(QRectF(QPointF(), m_item->window()->size()));
        return state;
    }

    QString text(QAccessible::Text type) const override {
        if (!m_item)
            return {};
        switch (type) {
        case QAccessible::Name:
            return m_item->property(kLabelProperty).toString();
        case QAccessible::Description:
            return m_item->property("secretDescription").toString();
        case QAccessible::Value:
            return shown();
        default:
            return {};
        }
    }
    // Nothing is written through assistive technology: typing goes through the keyboard.
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!m_item || !m_item->window())
            return {};
        // The field's own box: a text input's bounding rectangle is its text's, one pixel wide
        // while empty and thousands for a long text.
        const QRectF scene = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
        return QRect(m_item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Text: the field's text, or for a password the mask as long as the typed text.
    QString text(int start, int end) const override {
        const QString value = shown();
        start = qBound(0, start, int(value.size()));
        end = end < 0 ? int(value.size()) : qBound(start, end, int(value.size()));
        return value.mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return m_item ? m_item->property("cursorPosition").toInt() : 0; }
    void setCursorPosition(int position) override {
        if (m_item)
            m_item->setProperty("cursorPosition", position);
    }
    // A selection in a password tells nothing that the mask does not; none is reported there.
    void selection(int, int* start, int* end) const override {
        *start = *end = 0;
        if (m_item && !secret()) {
            *start = m_item->property("selectionStart").toInt();
            *end = m_item->property("selectionEnd").toInt();
        }
    }
    int selectionCount() const override {
        return m_item && !secret() && m_item->property("selectedText").toString().size() > 0 ? 1 : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override {
        if (m_item && name == setFocusAction())
            m_item->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool secret() const { return m_item && m_item->property("secret").toBool(); }

    // For a password, always the mask, even while the traveller shows the characters on screen: a
    // screen reader or any other client of the tree may log or speak what it reads.
    QString shown() const {
        if (!m_item)
            return {};
        if (!secret())
            return m_item->property("text").toString();
        const QString mask = m_item->property("passwordCharacter").toString();
        return QString(m_item->property("length").toInt(), mask.isEmpty() ? QChar(u'\u2022') : mask.at(0));
    }

    QPointer<QQuickItem> m_item;
};

QAccessibleInterface* secretFieldFactory(const QString& className, QObject* object) {
    // Asked once per class of the object's hierarchy: answer for its own class only.
    if (!object || !object->isQuickItemType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Asked while the field is still being built, before its `secret` binding has a value: the
    // interface reads it on every question instead.
    if (object->metaObject()->indexOfProperty(kLabelProperty) < 0)
        return nullptr;
    return new SecretFieldAccessible(static_cast<QQuickItem*>(object));
}

} // namespace

void installSecretFieldAccessibility() {
    QAccessible::installFactory(secretFieldFactory);
}

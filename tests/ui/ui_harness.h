#pragma once

#include <QQuickView>
#include <QString>
#include <QVariantMap>

#include <memory>

class QQuickItem;

// A real window showing one of the application's QML components, for tests that drive it with
// QTest input and read its items' state. Runs on the display the test was given (Xvfb in CI).
class UiHarness {
public:
    UiHarness();
    ~UiHarness();

    // Creates `component` (a type of the Voyalo module, such as "AuthScreen") with the given
    // properties as the window's only content, at the given size, and waits until it is drawn.
    // Returns the created item, or nullptr (with the QML errors printed) when it fails.
    QQuickItem* show(const QString& component, const QVariantMap& properties, QSize size);

    // Resizes the window and waits until the new size is drawn.
    void resize(QSize size);

    // The first item below the root whose objectName is `name`, or else whose accessible name is it.
    QQuickItem* find(const QString& name) const;

    // Writes what the window shows to build/screenshots/<name>.png; returns the path.
    QString screenshot(const QString& name) const;

    QQuickView& view() { return *m_view; }
    QQuickItem* root() const;

private:
    std::unique_ptr<QQuickView> m_view;
};

// Clicks the middle of an item.
void clickItem(QQuickItem* item);
// Gives a text field the focus and types into it.
void typeInto(QQuickItem* field, const QString& text);

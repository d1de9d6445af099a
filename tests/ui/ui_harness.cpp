/*
 * Shows one QML component in a real window and lets tests find its items, send them input and save
 * pictures of it. show() builds the component and hands it to the view, then uses resize() to wait
 * until it is laid out and drawn; the other methods work on that root item, so show() has to
 * succeed first. Lookups see visible items only, which lets tests treat a null result as "not
 * shown".
 */
#include "ui_harness.h"

#include "app_engine.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

UiHarness::UiHarness() : m_view(std::make_unique<QQuickView>()) {
    prepareEngine(*m_view->engine());
    // The root item follows the window's size; resize() relies on this when it waits for the
    // root's width.
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setColor(Qt::black);
}

UiHarness::~UiHarness() = default;

QQuickItem* UiHarness::root() const { return m_view->rootObject(); }

QQuickItem* UiHarness::show(const QString& component, const QVariantMap& properties, QSize size) {
    m_view->setInitialProperties(properties);
    QQmlComponent loader(m_view->engine());
    // The name is pasted in as QML source, so callers may pass more than a type. With "LoadView {
    // ... } //" the appended " {}" falls into the comment, and the line break after it ends that
    // comment.
    loader.setData(QStringLiteral("import QtQuick\nimport Voyalo\n%1 {}\n").arg(component).toUtf8(), QUrl());
    if (loader.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return nullptr;
    }
    // The properties are given at creation because QML refuses to create an object whose required
    // properties are unset.
    QObject* object = loader.createWithInitialProperties(properties, m_view->engine()->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        // An object that is not a visual item never reaches the view, so it is freed here.
        delete object;
        return nullptr;
    }
    // The component is passed as null because the loader is destroyed when this method returns.
    m_view->setContent(QUrl(), nullptr, item);
    m_view->resize(size);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return nullptr;
    // The window already has this size; the call is made for its waiting, so that callers get an
    // item that has been laid out and drawn.
    resize(size);
    return item;
}

void UiHarness::resize(QSize size) {
    m_view->resize(size);
    // On a timeout the macro marks the running test as failed and returns from here only, so the
    // caller carries on.
    QTRY_COMPARE_WITH_TIMEOUT(m_view->rootObject()->width(), qreal(size.width()), 5000);
    // Let bindings and layouts settle and one frame be drawn at the new size.
    QSignalSpy swapped(m_view.get(), &QQuickWindow::frameSwapped);
    // Asks for a frame even when nothing changed. The spy is connected beforehand, so the swap
    // cannot be missed, and the wait ends after two seconds if no frame comes.
    m_view->update();
    swapped.wait(2000);
    QTest::qWait(50);
}

static QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    // isVisible() is also false for items inside a hidden parent, so nothing in a hidden branch
    // can match. The search is depth-first, and the first of several equal names wins.
    if (item->isVisible() && item->objectName() == name)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}

static QQuickItem* findByAccessibleName(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible())
        return nullptr;
    // Items without accessibility information give a null interface and are passed over, but their
    // children are still searched.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item))
        if (iface->text(QAccessible::Name) == name)
            return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findByAccessibleName(child, name))
            return found;
    return nullptr;
}

QQuickItem* UiHarness::find(const QString& name) const {
    // The whole tree is searched by objectName before any accessible name counts. "Sign in again",
    // for example, matches no objectName and is then found by the button's label.
    if (QQuickItem* item = findIn(root(), name))
        return item;
    return findByAccessibleName(root(), name);
}

QString UiHarness::screenshot(const QString& name) const {
    const QString folder = QStringLiteral(VOYALO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    m_view->grabWindow().save(path);
    return path;
}

void clickItem(QQuickItem* item) {
    Q_ASSERT(item && item->window());
    // Mouse events take window coordinates, hence the mapping: an item of 100 by 40 at (16, 20) in
    // an unscaled scene is clicked at (66, 40).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void typeInto(QQuickItem* field, const QString& text) {
    Q_ASSERT(field && field->window());
    // Key events go to the window, which passes them to the item with active focus; without this
    // the text would land elsewhere. Text already in the field is not cleared.
    field->forceActiveFocus();
    // QTest has keyClicks for widgets only: a window gets one key event per character.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, field->window(), Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

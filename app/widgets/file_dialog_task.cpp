#include "file_dialog_task.h"

#include "core/failure.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include <QCoro/QCoroSignal>

namespace {

// Turns the dialog's two outcomes, and its disappearance with the window, into one signal a
// coroutine can wait for.
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void done(bool accepted);
public Q_SLOTS:
    void accept() { Q_EMIT done(true); }
    void reject() { Q_EMIT done(false); }
};

// Runs a step once, when a popup's opened() arrives, then goes.
class FocusOnOpen : public QObject {
    Q_OBJECT
public:
    FocusOnOpen(QObject* popup, std::function<void()> step)
        : QObject(popup)
        , m_step(std::move(step)) {}
public Q_SLOTS:
    void run() {
        m_step();
        deleteLater();
    }

private:
    std::function<void()> m_step;
};

// The first visible item named `name` at or below `item`.
QQuickItem* findShown(QQuickItem* item, QLatin1StringView name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findShown(child, name))
            return found;
    return nullptr;
}

// Through the item's own QML context, where the Accessible attached type is known.
void nameForScreenReaders(QQuickItem* item, const QString& name) {
    QQmlProperty accessibleName(item, QStringLiteral("Accessible.name"), qmlContext(item));
    if (accessibleName.isValid() && accessibleName.read().toString().isEmpty())
        accessibleName.write(name);
}

// Where the toolkit's own dialog (the one drawn in the window, when the platform offers none) falls
// short for the keyboard and screen readers: a save dialog shows the offered name in its name
// field, which has the focus, and that field and the parent-folder button carry names. What it
// leaves unnamed besides (the rows of its file list, its scroll bar and the filter's text) is made
// inside it, and out of reach.
void prepareDrawnDialog(QObject* dialog, QQuickWindow* window) {
    if (!window)
        return;
    QQuickItem* field = findShown(window->contentItem(), QLatin1StringView("fileNameTextField"));
    // The dialog drawn in the window is the popup whose item holds the field.
    QObject* drawn = nullptr;
    for (QQuickItem* at = field; at && !drawn; at = at->parentItem())
        if (at->parent() && at->parent()->inherits("QQuickFileDialogImpl"))
            drawn = at->parent();
    if (!drawn)
        return;
    const QString offered = dialog->property("selectedFile").toUrl().fileName();
    if (!offered.isEmpty() && drawn->property("fileName").toString().isEmpty())
        drawn->setProperty("fileName", offered);
    // Its parts are named in an object attached to it.
    QObject* parts = nullptr;
    for (QObject* child : drawn->children())
        if (child->inherits("QQuickFileDialogImplAttached"))
            parts = child;
    if (parts) {
        if (auto* label = parts->property("fileNameLabel").value<QObject*>())
            nameForScreenReaders(field, label->property("text").toString());
        if (auto* breadcrumbs = parts->property("breadcrumbBar").value<QObject*>())
            if (auto* up = breadcrumbs->property("upButton").value<QQuickItem*>())
                nameForScreenReaders(up, qtTrId("parentFolderButton"));
    }
    // The dialog gives its list the focus once it has opened: the name field takes it after that.
    const QPointer<QQuickItem> nameField = field;
    const auto focusName = [nameField] {
        if (!nameField)
            return;
        nameField->forceActiveFocus(Qt::PopupFocusReason);
        QMetaObject::invokeMethod(nameField, "selectAll");
    };
    if (drawn->property("opened").toBool())
        focusName();
    else
        QObject::connect(drawn, SIGNAL(opened()), new FocusOnOpen(drawn, focusName), SLOT(run()));
}

} // namespace

QCoro::Task<std::optional<QString>> chooseFileWithDialog(QQmlEngine* engine, QQuickWindow* window,
                                                         QUrl dialogUrl, QVariantMap properties) {
    if (!engine)
        throw Failure(QStringLiteral("No QML engine to show the file dialog in."));
    QQmlComponent component(engine, dialogUrl);
    // The window owns the dialog while it is open: it goes with the window, never with the page.
    QPointer<QObject> dialog = component.create();
    if (!dialog)
        throw Failure(component.errorString().trimmed());
    dialog->setParent(window);
    if (window)
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(window));
    for (auto property = properties.cbegin(); property != properties.cend(); ++property)
        dialog->setProperty(property.key().toUtf8().constData(), property.value());

    // The control that had the focus gets it back once the dialog has closed, as after any dialog.
    const QPointer<QQuickItem> focused = window ? window->activeFocusItem() : nullptr;

    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    QMetaObject::invokeMethod(dialog, "open");
    prepareDrawnDialog(dialog, window);
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::done);

    std::optional<QString> path;
    if (accepted && dialog) {
        const QUrl file = dialog->property("selectedFile").toUrl();
        if (!file.isEmpty())
            path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    }
    if (dialog)
        dialog->deleteLater();
    if (focused && focused->isVisible())
        focused->forceActiveFocus(Qt::PopupFocusReason);
    co_return path;
}

#include "file_dialog_task.moc"

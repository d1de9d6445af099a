#include "file_choice.h"

#include "widgets/item_tree.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include <QCoro/QCoroSignal>

#include <functional>

namespace {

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
void prepareDrawn(QObject* dialog, QQuickWindow* window) {
    if (!window)
        return;
    QQuickItem* field = ItemTree::visibleNamed(window->contentItem(), QStringLiteral("fileNameTextField"));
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

FileChoice::FileChoice(QObject* parent)
    : QObject(parent) {}

FileChoice::~FileChoice() {
    // The page went with its dialog open: whoever waits learns that nothing was chosen.
    answer(false);
}

QCoro::Task<std::optional<QString>> FileChoice::ask(QUrl folder, QUrl offeredFile) {
    // A second question while one is open replaces it: the first ends as dismissed.
    answer(false);
    FileAnswer pending;
    m_pending = &pending;
    Q_EMIT requested(folder, offeredFile);
    const bool accepted = co_await qCoro(&pending, &FileAnswer::given);
    std::optional<QString> path;
    if (accepted && !pending.path.isEmpty())
        path = pending.path;
    co_return path;
}

void FileChoice::keepFocusOf(QWindow* window) {
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    m_focused = quickWindow ? quickWindow->activeFocusItem() : nullptr;
}

void FileChoice::prepareDrawnDialog(QObject* dialog, QWindow* window) {
    if (dialog)
        prepareDrawn(dialog, qobject_cast<QQuickWindow*>(window));
}

void FileChoice::choose(const QUrl& file) {
    answer(true, file.isLocalFile() ? file.toLocalFile() : file.toString());
}

void FileChoice::dismiss() {
    answer(false);
}

void FileChoice::answer(bool accepted, const QString& path) {
    const QPointer<FileAnswer> pending = m_pending;
    if (!pending)
        return;
    m_pending.clear();
    const QPointer<QQuickItem> focused = m_focused;
    m_focused.clear();
    if (focused && focused->isVisible())
        focused->forceActiveFocus(Qt::PopupFocusReason);
    pending->path = path;
    Q_EMIT pending->given(accepted);
}

#include "file_choice.moc"

#include "file_dialog_task.h"

#include "services/failure.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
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

    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    QMetaObject::invokeMethod(dialog, "open");
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::done);

    std::optional<QString> path;
    if (accepted && dialog) {
        const QUrl file = dialog->property("selectedFile").toUrl();
        if (!file.isEmpty())
            path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    }
    if (dialog)
        dialog->deleteLater();
    co_return path;
}

#include "file_dialog_task.moc"

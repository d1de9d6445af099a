#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class QQuickItem;
class QWindow;

// The answer to one question of a FileChoice, as a signal a coroutine can wait for. It belongs to
// the waiting coroutine, so that the answer still arrives when the FileChoice has gone.
class FileAnswer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString path;
Q_SIGNALS:
    void given(bool accepted);
};

// One file asked of the traveller, through a FileDialog that the page's QML holds and opens
// (FileChoiceDialog.qml). The page state asks; the dialog opens on requested() and hands back the
// chosen file or the dismissal; the state goes on with the path.
class FileChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page state makes its own.")

public:
    explicit FileChoice(QObject* parent = nullptr);
    // A question still open ends as dismissed.
    ~FileChoice() override;

    // Asks for a file in `folder`, `offeredFile` filled in when given. Gives the chosen file's
    // path, or nothing when the traveller cancels.
    QCoro::Task<std::optional<QString>> ask(QUrl folder, QUrl offeredFile = {});

    // The dialog's side. Before it opens: the control that has the focus in `window` gets it back
    // once the dialog has closed, as after any dialog.
    Q_INVOKABLE void keepFocusOf(QWindow* window);
    // Once it has opened: what the toolkit's own dialog (drawn in the window, when the platform
    // offers none) lacks for the keyboard and screen readers.
    Q_INVOKABLE void prepareDrawnDialog(QObject* dialog, QWindow* window);
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void requested(const QUrl& folder, const QUrl& offeredFile);

private:
    void answer(bool accepted, const QString& path = {});

    // The question open, if any.
    QPointer<FileAnswer> m_pending;
    QPointer<QQuickItem> m_focused;
};

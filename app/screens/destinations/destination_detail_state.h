#pragma once

#include "core/records.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the destination detail page shows of one destination: the whole name, where it lies, the
// tags, the picture's address and the whole description, in pieces that the page lays out only
// near what it shows. The texts are the result cards' own, at full length. It loads and changes
// nothing.
class DestinationDetailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name NOTIFY destinationChanged)
    Q_PROPERTY(QString locationText READ locationText NOTIFY destinationChanged)
    Q_PROPERTY(QStringList descriptionPieces READ descriptionPieces NOTIFY destinationChanged)
    // A description that is present and not empty.
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY destinationChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY destinationChanged)
    // The loadable picture address, empty when the record has no picture.
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY destinationChanged)

public:
    // About twenty lines of the page's column: laid out in a few milliseconds.
    static constexpr qsizetype descriptionPieceLength = 2000;

    explicit DestinationDetailState(QObject* parent = nullptr);

    void setDestination(const Destination& destination);

    QString name() const { return m_name; }
    QString locationText() const { return m_locationText; }
    QStringList descriptionPieces() const { return m_descriptionPieces; }
    bool hasDescription() const { return m_hasDescription; }
    QStringList tags() const { return m_tags; }
    QString imageUrl() const { return m_imageUrl; }

Q_SIGNALS:
    void destinationChanged();

private:
    QString m_name;
    QString m_locationText;
    QStringList m_descriptionPieces;
    bool m_hasDescription = false;
    QStringList m_tags;
    QString m_imageUrl;
};

#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>

// A picture answer that is handed on only once it is whole and its header declares a size the
// image reader may allocate (QImageReader::allocationLimit()). A picture declaring 30000 by 30000
// pixels is otherwise decoded, scaled down on the way, for tens of seconds; past the limit the
// answer fails like a broken picture, before anything is decoded. An answer longer than
// maxPictureBytes fails the same way as soon as it says so or grows past it, and is not read on.
class CheckedPictureReply : public QNetworkReply {
public:
    // Far above any picture a card or a page shows (the catalogue's are a few hundred kilobytes).
    static constexpr qint64 maxPictureBytes = 32 * 1024 * 1024;

    explicit CheckedPictureReply(QNetworkReply* inner, QObject* parent = nullptr);

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

    // Whether a picture of these bytes declares a size within the allocation limit. Bytes that are
    // no picture the reader knows pass: the decoder says what they are.
    static bool declaresAcceptableSize(const QByteArray& bytes);
    // The same for a picture file; only its header is read.
    static bool declaresAcceptableSize(const QString& path);

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void takeOver();

    QPointer<QNetworkReply> m_inner;
    QByteArray m_body;
    qint64 m_offset = 0;
    bool m_tooLong = false;
};

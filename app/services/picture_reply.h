#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>

// A picture answer that is handed on only once it is whole and its header declares a size the
// image reader may allocate (QImageReader::allocationLimit()). A picture declaring 30000 by 30000
// pixels is otherwise decoded, scaled down on the way, for tens of seconds; past the limit the
// answer fails like a broken picture, before anything is decoded.
class CheckedPictureReply : public QNetworkReply {
public:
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
};

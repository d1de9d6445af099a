/*
 * Wraps a network reply and holds its body back until the inner reply finishes. Progress signals
 * pass through while the length is watched; takeOver then copies status, headers and error, checks
 * the size the picture declares, and only afterwards announces the result. Readers draw from
 * m_body, with m_offset marking how far they have got.
 */
#include "picture_reply.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

CheckedPictureReply::CheckedPictureReply(QNetworkReply* inner, QObject* parent)
    : QNetworkReply(parent), m_inner(inner) {
    inner->setParent(this);
    setRequest(inner->request());
    setOperation(inner->operation());
    setUrl(inner->url());
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(inner, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if ((received > maxPictureBytes || total > maxPictureBytes) && m_inner && !m_tooLong) {
            // Set before abort(), which can emit finished at once and so run takeOver inside this
            // call; takeOver must already see the flag.
            m_tooLong = true;
            m_inner->abort();
            return;
        }
        Q_EMIT downloadProgress(received, total);
    });
    connect(inner, &QNetworkReply::finished, this, &CheckedPictureReply::takeOver);
    // A finished reply will not signal again. The queued call lets the creator connect its own
    // slots first.
    if (inner->isFinished())
        QMetaObject::invokeMethod(this, &CheckedPictureReply::takeOver, Qt::QueuedConnection);
}

namespace {

bool withinAllocationLimit(QImageReader& reader) {
    const QSize size = reader.size(); // read from the header alone
    if (!size.isValid())
        return true;
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Four bytes are counted per pixel, in 64 bits so that the product cannot overflow an int.
    // With a limit of 128, 5000 by 5000 (100,000,000 bytes) passes and 6000 by 6000 (144,000,000)
    // does not; a limit of 0 turns the check off.
    return limit <= 0 || qint64(size.width()) * size.height() * 4 <= limit;
}

} // namespace

bool CheckedPictureReply::declaresAcceptableSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return withinAllocationLimit(reader);
}

bool CheckedPictureReply::declaresAcceptableSize(const QString& path) {
    QImageReader reader(path);
    return withinAllocationLimit(reader);
}

void CheckedPictureReply::takeOver() {
    if (!m_inner || isFinished())
        return;
    for (const auto attribute : {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute,
                                 QNetworkRequest::RedirectionTargetAttribute,
                                 QNetworkRequest::SourceIsFromCacheAttribute}) {
        const QVariant value = m_inner->attribute(attribute);
        if (value.isValid())
            setAttribute(attribute, value);
    }
    for (const auto& [name, value] : m_inner->rawHeaderPairs())
        setRawHeader(name, value);
    // Tested first, since the aborted inner reply carries a cancellation error that would hide the
    // real reason.
    if (m_tooLong) {
        setError(QNetworkReply::UnknownContentError, QStringLiteral("The picture is too large to show."));
    } else if (m_inner->error() != QNetworkReply::NoError) {
        setError(m_inner->error(), m_inner->errorString());
    } else {
        m_body = m_inner->readAll();
        if (!declaresAcceptableSize(m_body)) {
            m_body.clear();
            setError(QNetworkReply::UnknownContentError, QStringLiteral("The picture is too large to show."));
        }
    }
    m_inner->deleteLater();
    // Must precede the signals, so that their handlers find the reply finished and readData can
    // report the end.
    setFinished(true);
    Q_EMIT metaDataChanged();
    if (error() != QNetworkReply::NoError)
        Q_EMIT errorOccurred(error());
    if (!m_body.isEmpty())
        Q_EMIT readyRead();
    Q_EMIT finished();
}

void CheckedPictureReply::abort() {
    if (m_inner)
        m_inner->abort();
}

qint64 CheckedPictureReply::bytesAvailable() const {
    return m_body.size() - m_offset + QNetworkReply::bytesAvailable();
}

qint64 CheckedPictureReply::readData(char* data, qint64 maxSize) {
    const qint64 count = qMin(maxSize, m_body.size() - m_offset);
    if (count <= 0)
        return isFinished() ? -1 : 0;
    std::memcpy(data, m_body.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}

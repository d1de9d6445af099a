#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The last successful answers of the lists a traveller reads, kept per user in the user's cache
// folder so that they can still be read when the service cannot be reached. The folder and files
// are readable by the user alone; a file is replaced whole or not at all. A user's folder is named
// by a hash of the user name, which therefore never takes part in a path.
class OfflineAnswers {
public:
    enum class Kind { Destinations, Itineraries, Recommendations };

    struct Saved {
        QByteArray json;
        QDateTime savedAt; // UTC
    };

    explicit OfflineAnswers(const QString& username);

    // False when it could not be written; the previous answer, if any, is then still whole.
    bool save(Kind kind, const QByteArray& json, const QDateTime& savedAt = QDateTime::currentDateTimeUtc()) const;
    // Nothing when no answer was saved or the file cannot be read as one; such a file (not a regular
    // file of the folder, too large, no date line) is set aside.
    std::optional<Saved> load(Kind kind) const;
    // Moves the saved answer out of the way, with the time in its name, so that it is not read again
    // but can still be looked at.
    void setAside(Kind kind) const;
    // Removes every answer of this user.
    void removeAll() const;

    QString folder() const { return m_folder; }
    // Where every user's folder lives.
    static QString rootFolder();

private:
    QString fileFor(Kind kind) const;

    QString m_folder;
};

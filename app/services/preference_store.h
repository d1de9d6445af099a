#pragma once

#include "core/failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QSettings;

// A write or removal that did not reach the disk.
class PreferenceStoreFailure : public Failure {
public:
    using Failure::Failure;
};

// The persistent key-value store of text preferences: an INI file in the per-user config folder,
// readable and writable by its owner only. Every change is written to disk before it returns and
// replaces the file atomically; when that fails it throws PreferenceStoreFailure and the store
// keeps what the file holds, so that a lost write never looks like a saved one. A file that cannot
// be parsed is set aside beside it, never deleted, and what could be read of it goes on in a sound
// one: otherwise every later write would be refused.
class PreferenceStore {
public:
    explicit PreferenceStore(QString filePath);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The one store of this process, opened on first use at defaultFilePath().
    static PreferenceStore& shared();
    // Replaces the shared store with one at filePath (tests point it at a temporary folder).
    static void openAt(const QString& filePath);
    // <per-user config folder>/voyalo/preferences.ini
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    // The text under key; nothing when the key is missing.
    std::optional<QString> value(const QString& key) const;
    // Writes all pairs in one atomic replacement of the file.
    void setValues(const QList<std::pair<QString, QString>>& pairs);
    void setValue(const QString& key, const QString& value) { setValues({{key, value}}); }
    // Removes all keys in one atomic replacement of the file.
    void remove(const QStringList& keys);

private:
    template <typename Change> void commit(const QStringList& keys, Change change);
    void createFileIfMissing();
    void setAsideIfNotAPreferenceFile();
    void setAsideIfDamaged();
    QString asideName() const;
    void reopen();

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
};

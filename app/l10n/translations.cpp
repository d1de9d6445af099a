/*
 * Loads the translators of one language and swaps them for the previous set. A single static
 * record holds the language code and the translators, and installing, querying and uninstalling
 * all work on it. The set counts as installed only while each of its translators still exists, so
 * the stored code alone proves nothing.
 */
#include "l10n/translations.h"

#include "l10n/app_localizations.h"
#include "core/failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The translators belong to the application object, so they go when it goes; the pointers then
// read null and the next install starts afresh.
struct Installed {
    QString language;
    QList<QPointer<QTranslator>> translators;

    // The test for an empty list is needed because all_of is true for one. A single deleted
    // translator makes the whole set count as gone.
    bool alive() const {
        return !translators.isEmpty() &&
               std::all_of(translators.begin(), translators.end(), [](const auto& t) { return !t.isNull(); });
    }
};

Installed& installedTranslations() {
    static Installed installed;
    return installed;
}

void removeAll(Installed& installed) {
    for (const QPointer<QTranslator>& translator : std::as_const(installed.translators)) {
        // A translator already deleted with its application reads null here and is skipped.
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator.data();
        }
    }
    installed.translators.clear();
    installed.language.clear();
}

} // namespace

void Translations::install(const QString& language) {
    // The lookup comes first so that an unsupported language throws before anything changes. It
    // also makes "fr_CA" and "fr" the same code for the comparison below.
    const QString code = AppLocalizations::lookupAppLocalizations(language);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Failure(QStringLiteral("Texts can only be installed into a running application."));
    Installed& installed = installedTranslations();
    if (installed.language == code && installed.alive())
        return;

    // Load everything before touching what is installed, so a missing catalogue leaves the
    // current language in place.
    std::vector<std::unique_ptr<QTranslator>> loaded;
    const QString catalogue = QStringLiteral(":/i18n/app_%1.qm").arg(code);
    auto appTexts = std::make_unique<QTranslator>();
    // QTranslator::load() tries shortened names when a file is missing, so the existence test
    // holds it to this exact catalogue.
    if (!QFile::exists(catalogue) || !appTexts->load(catalogue))
        throw Failure(QStringLiteral("The text catalogue %1 is not part of this build.").arg(catalogue));
    loaded.push_back(std::move(appTexts));

    const QString qtDirectory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& module : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        const QString file = QStringLiteral("%1/%2_%3.qm").arg(qtDirectory, module, code);
        auto qtTexts = std::make_unique<QTranslator>();
        // A Qt module without a file for this language is passed over, and its unused translator
        // is freed at the end of the turn.
        if (QFile::exists(file) && qtTexts->load(file))
            loaded.push_back(std::move(qtTexts));
    }

    removeAll(installed);
    // Qt searches the translator installed last first, so the app's catalogue, at the front of
    // this list, is asked after Qt's own texts.
    for (std::unique_ptr<QTranslator>& translator : loaded) {
        translator->setParent(app);
        QCoreApplication::installTranslator(translator.get());
        // The application owns the translator as its parent from here on, so the unique_ptr must
        // let go; the QPointer only watches it.
        installed.translators.append(translator.release());
    }
    installed.language = code;
}

QString Translations::current() {
    const Installed& installed = installedTranslations();
    return installed.alive() ? installed.language : QString();
}

void Translations::uninstall() {
    removeAll(installedTranslations());
}

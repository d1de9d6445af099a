#pragma once

#include <QString>

// Puts the texts of one interface language into the running application: the app's catalogue
// (embedded as :/i18n/app_<language>.qm) and Qt's own texts (qtbase, qtdeclarative) for dialog
// buttons and pickers, replacing those of the previous language. Needs a QCoreApplication; a QML
// engine shows the new texts after its retranslate().
class Translations {
public:
    // Throws Failure for an unsupported language or a catalogue missing from the build. The same
    // language again changes nothing. Qt's own texts are optional: without them they stay English.
    static void install(const QString& language);

    // The language installed last; empty when none is installed.
    static QString current();

    // Removes everything install() put in.
    static void uninstall();
};

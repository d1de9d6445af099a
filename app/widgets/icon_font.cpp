/*
 * Registers the font inside a static's initialiser, which runs once even when threads race, and
 * answers later calls from the stored name.
 */
#include "icon_font.h"

#include "application_folder.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

QString IconFont::family() {
    static const QString registered = [] {
        const QString file = applicationDataFolder() + QStringLiteral("/fonts/VoyaloIcons.ttf");
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A failure is stored too: no later call tries the file again.
        if (id < 0 || families.isEmpty()) {
            std::fprintf(stderr, "Icon font not found at %s; icons will be missing.\n", qPrintable(file));
            return QStringLiteral("Voyalo Icons");
        }
        return families.first();
    }();
    return registered;
}

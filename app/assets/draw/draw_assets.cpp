// Draws the application's pictures into an assets folder:
//   draw_assets <assets-folder> [logo] [pc] [mobile]
// Without names it draws all three. The pictures are committed; run this (target redraw_assets) after
// changing a drawing, then look at the result before committing it.

#include "landscape.h"
#include "logo.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QStringList>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "Cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    QImageWriter writer(path, "png");
    writer.setQuality(0); // strongest compression
    if (!writer.write(image)) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: draw_assets <assets-folder> [logo] [pc] [mobile]\n");
        return 1;
    }
    const QDir assets(args.takeFirst());
    for (const QString& name : args) {
        if (name != "logo" && name != "pc" && name != "mobile") {
            std::fprintf(stderr, "unknown picture: %s\n", qPrintable(name));
            return 1;
        }
    }
    auto wanted = [&](const char* name) { return args.isEmpty() || args.contains(QLatin1String(name)); };

    bool ok = true;
    if (wanted("logo"))
        ok = save(art::drawLogo(256), assets.filePath("logo.png")) && ok;
    if (wanted("pc"))
        ok = save(art::drawLandscape(art::desktopComposition()), assets.filePath("backgrounds/pc.png")) && ok;
    if (wanted("mobile"))
        ok =
            save(art::drawLandscape(art::portraitComposition()), assets.filePath("backgrounds/mobile.png")) &&
            ok;
    return ok ? 0 : 1;
}

// Draws the application's pictures into an assets folder:
//   draw_assets <assets-folder> [logo] [pc] [mobile] [smaller]
// Without names it draws all three. The pictures are committed; run this (target redraw_assets) after
// changing a drawing, then look at the result before committing it.
// Each background also gets smaller copies beside it ("pc-1365x768.png"), scaled down from the
// committed picture: a window of a usual size decodes one of those, several times faster than the
// full picture. "smaller" makes the copies again without drawing anything.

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

// The decoding sizes that windows of usual sizes ask for; a copy covers one of them exactly.
struct SmallerCopies {
    const char* name;
    QList<QSize> covered;
};
const SmallerCopies kSmallerCopies[] = {
    {"pc", {QSize(1280, 768), QSize(1792, 1024)}},
    {"mobile", {QSize(512, 1024), QSize(768, 1280)}},
};

bool saveSmallerCopies(const QDir& assets, const SmallerCopies& copies) {
    const QString folder = assets.filePath(QStringLiteral("backgrounds"));
    const QImage full(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(copies.name)));
    if (full.isNull()) {
        std::fprintf(stderr, "Cannot read %s/%s.png\n", qPrintable(folder), copies.name);
        return false;
    }
    bool ok = true;
    for (const QSize& box : copies.covered) {
        const QSize cover = full.size().scaled(box, Qt::KeepAspectRatioByExpanding);
        const QImage smaller = full.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString path = QStringLiteral("%1/%2-%3x%4.png")
                                 .arg(folder, QLatin1String(copies.name))
                                 .arg(cover.width())
                                 .arg(cover.height());
        ok = save(smaller, path) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: draw_assets <assets-folder> [logo] [pc] [mobile] [smaller]\n");
        return 1;
    }
    const QDir assets(args.takeFirst());
    for (const QString& name : args) {
        if (name != "logo" && name != "pc" && name != "mobile" && name != "smaller") {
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
    for (const SmallerCopies& copies : kSmallerCopies) {
        if (wanted(copies.name) || wanted("smaller"))
            ok = saveSmallerCopies(assets, copies) && ok;
    }
    return ok ? 0 : 1;
}

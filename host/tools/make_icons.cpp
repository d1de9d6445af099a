// Makes the program's icons from the logo: voyalo.ico (one 48 by 48, 32-bit image, for the
// Windows resources) and square PNGs for the freedesktop icon theme.
//   make_icons LOGO OUTPUT_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>

namespace {
// The logo is taller than wide: scale it into the square, centred, on transparency.
QImage square(const QImage& logo, int side) {
    QImage result(side, side, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const QImage scaled = logo.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&result);
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return result;
}

void put16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff)).append(char(value >> 8));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, quint16(value & 0xffff));
    put16(out, quint16(value >> 16));
}

// An icon file with one image in the classic DIB form: BGRA rows bottom-up, then the AND mask.
QByteArray icoFile(const QImage& image) {
    const int side = image.width();
    const int maskStride = ((side + 31) / 32) * 4;
    QByteArray dib;
    put32(dib, 40);
    put32(dib, quint32(side));
    put32(dib, quint32(side * 2)); // colour rows and mask rows
    put16(dib, 1);
    put16(dib, 32);
    put32(dib, 0); // BI_RGB
    put32(dib, quint32(side * side * 4 + maskStride * side));
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    for (int y = side - 1; y >= 0; --y) {
        const auto row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < side; ++x)
            dib.append(char(qBlue(row[x])))
                .append(char(qGreen(row[x])))
                .append(char(qRed(row[x])))
                .append(char(qAlpha(row[x])));
    }
    for (int y = side - 1; y >= 0; --y) {
        const auto row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray bits(maskStride, '\0');
        for (int x = 0; x < side; ++x)
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        dib.append(bits);
    }

    QByteArray file;
    put16(file, 0);
    put16(file, 1); // icon
    put16(file, 1); // one image
    file.append(char(side)).append(char(side)).append(char(0)).append(char(0));
    put16(file, 1);
    put16(file, 32);
    put32(file, quint32(dib.size()));
    put32(file, 6 + 16);
    return file + dib;
}

bool write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons LOGO OUTPUT_FOLDER\n");
        return 2;
    }
    const QImage logo(QString::fromLocal8Bit(argv[1]));
    if (logo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    if (!write(out.filePath(QStringLiteral("voyalo.ico")), icoFile(square(logo, 48))))
        return 1;
    for (int side : {48, 256})
        if (!square(logo, side).save(out.filePath(QStringLiteral("voyalo-%1.png").arg(side))))
            return 1;
    return 0;
}

// Draws Lumora's icon as the hicolor theme's PNGs at build time:
//   make_icon_files FOLDER   -> FOLDER/NxN/apps/com.brenvik.lumora.png for each size
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "configurator/ProgramIcon.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: make_icon_files FOLDER\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : lumora::kProgramIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/com.brenvik.lumora.png");
        if (!QDir().mkpath(folder) || !lumora::DrawProgramIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "make_icon_files: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

// Converting a 12-megapixel HEIC picture to JPEG: the application's converter beside heif-convert on the same file,
// in the same run. Usage: ourlette_heif_benchmark [picture.heic] (made with heif-enc when none is given).

#include "platform/heif_converter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A 4000 × 3000 picture with gradients and noise, so that the encoder has real work.
QString makeHeic(const QString &folder)
{
    // A 4000 × 3000 image is 12 million pixels, the size the benchmark's result line names.
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(0x3F51B5));
    gradient.setColorAt(0.5, QColor(0xEF6C00));
    gradient.setColorAt(1, QColor(0x009688));
    painter.fillRect(image.rect(), gradient);
    // A fixed seed draws the same ellipses on every run, so that timings from separate runs
    // compare the same picture.
    QRandomGenerator random(13);
    for (int i = 0; i < 4000; ++i) {
        painter.setPen(QColor::fromRgb(random.generate()));
        // Centres fall anywhere in the image and each radius lies between 0 and 79 pixels, so
        // ellipses can spill over the edges.
        painter.drawEllipse(QPoint(random.bounded(4000), random.bounded(3000)), random.bounded(80), random.bounded(80));
    }
    // The painter is ended before saving, so that the image is no longer being painted on when it
    // is written out.
    painter.end();
    const QString png = folder + u"/source.png"_s;
    image.save(png);
    const QString heic = folder + u"/picture.heic"_s;
    // The encoder's exit status is not read: when encoding fails, no file is made and main stops
    // at its existence check.
    QProcess::execute(u"heif-enc"_s, {u"-q"_s, u"85"_s, u"-o"_s, heic, png});
    return heic;
}

// The vector is taken by value, so sorting leaves the caller's list as it was; with 5 rounds,
// index 2 is the middle value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The generated picture and both outputs live in this folder, which is removed when main
    // returns.
    QTemporaryDir folder;
    const QString heic = argc > 1 ? QString::fromLocal8Bit(argv[1]) : makeHeic(folder.path());
    if (!QFile::exists(heic)) {
        std::fprintf(stderr, "no picture at %s\n", qPrintable(heic));
        return 1;
    }
    constexpr int rounds = 5;
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Quality 90 matches the "-q 90" given to heif-convert below, so both tools make JPEGs of
        // the same quality.
        const heif_converter::Conversion conversion = heif_converter::convertToJpeg(heic, folder.path(), 90);
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The time is recorded before the failure check, but a failed conversion ends the run with
        // status 1.
        if (!conversion.path) {
            std::fprintf(stderr, "conversion failed: %s\n", qPrintable(conversion.error));
            return 1;
        }
        QFile::remove(*conversion.path);

        const QString out = folder.path() + u"/reference.jpg"_s;
        timer.restart();
        // The measured time includes starting the heif-convert process, and its exit status is not
        // checked.
        QProcess::execute(u"heif-convert"_s, {u"-q"_s, u"90"_s, heic, out});
        theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile::remove(out);
    }
    const double a = median(ours);
    const double b = median(theirs);
    std::printf("12 MP HEIC to JPEG, median of %d: converter %.0f ms, heif-convert %.0f ms, ratio %.2f\n", rounds, a, b,
                a / b);
    return 0;
}

// Makes the splash picture and the program icon of Kestrow from the sample
// Pacific's gear, drawn by the animation form at full forward gear:
//
//   make_splash OUTPUT_FOLDER      (writes splash.jpg and icon.png)
//
// Run it offscreen (QT_QPA_PLATFORM=offscreen) in a scratch folder: the
// "Go" writes results.txt and valve.bin there.
#include "AnimaForm.h"
#include "Fonts.h"
#include "RecordingUi.h"
#include "ResultsForm.h"
#include "KestrowSampleEngines.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

using namespace kestrow::gui;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    plat::UseEmbeddedFonts();
    plat::RecordingUi ui;
    FormGroup group;
    TResultForm results(FormContext{ui, group});
    TAnimaForm anima(FormContext{ui, group}, results);
    const kestrow::SampleEngine& pacific = kestrow::SampleEngines().front();
    results.ShowEngine(pacific.record);
    results.EdLa_ang->setText(QString::number(pacific.fullGearAngle));
    results.BtGoClick();
    anima.show();
    anima.DrawStill(20);

    // The gear's part of the picture, its lines made bolder, on the
    // animation's ground with a thin frame.
    const QImage drawn = anima.Picture().Image().copy(0, 0, 706, 300);
    QImage frame = drawn;
    {
        QPainter bold(&frame);
        bold.setCompositionMode(QPainter::CompositionMode_Darken);
        for (const QPoint d : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            bold.drawImage(d, drawn);
    }
    QImage splash(384, 332, QImage::Format_RGB32);
    splash.fill(plat::colors::cl3DLight);
    QPainter p(&splash);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage scaled = frame.scaled(380, 290, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((384 - scaled.width()) / 2, 6 + (290 - scaled.height()) / 2, scaled);
    p.setPen(QColor(128, 0, 0));
    QFont f = plat::SerifFont(16);
    f.setItalic(true);
    p.setFont(f);
    p.drawText(QRect(0, 300, 384, 28), Qt::AlignCenter, "Pacific 20x28 - full forward gear");
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.drawRect(1, 1, 381, 329);
    p.end();

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!splash.save(out.filePath("splash.jpg"), "JPEG", 85))
        return 1;
    const QImage icon = frame.copy(30, 60, 240, 240).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return icon.save(out.filePath("icon.png"), "PNG") ? 0 : 1;
}

#include "PlotExport.h"

#include "FormStyle.h"
#include "Plots.h"

#include <QImage>

#include "ChartExport.h"
#include "StudyTable.h"

#include <string>

namespace prenmoor::gui {

bool SavePlotPicture(const plat::ImageBox& picture, const QString& title, const QString& path, QString& problem)
{
    return study::gui::SaveCanvasPicture(picture.GetCanvas(), title, path, problem);
}

bool SaveCurvesCsv(const QString& path, const TDegreeArray& frontX, const TDegreeArray& frontY,
                   const TDegreeArray& backX, const TDegreeArray& backY, const char* yName, const char* yUnit,
                   QString& problem)
{
    const std::string y = yName;
    study::StudyTable table({{"crank_angle_deg", "deg"},
                             {"x_front", "fraction of stroke"},
                             {y + "_front", yUnit},
                             {"x_back", "fraction of stroke"},
                             {y + "_back", yUnit}});
    for (std::size_t j = 1; j < 360; ++j)
        table.AddRow({static_cast<int>(j), frontX[j], frontY[j], backX[j], backY[j]});
    std::string error;
    if (!study::WriteCsvFile(table, path.toStdString(), error)) {
        problem = QString::fromStdString(error);
        return false;
    }
    return true;
}

bool SaveCardPictureFile(const std::vector<TCardData>& cards, const std::string& path, std::string& problem)
{
    // A picture as the display's card starts, without a window.
    QImage image(CardPictureWidth, CardPictureHeight, QImage::Format_RGB32);
    plat::Canvas canvas(image);
    canvas.FillAll(plat::colors::clWhite);
    for (const TCardData& c : cards)
        DrawCard(canvas, c);
    QString why;
    if (!study::gui::SaveCanvasPicture(canvas, QStringLiteral("Indicator card"), QString::fromStdString(path), why)) {
        problem = why.toStdString();
        return false;
    }
    return true;
}

void SavePictureAs(QWidget* parent, const SaveFunction& save) { study::gui::SavePictureAs(parent, save); }
void SaveDataAs(QWidget* parent, const SaveFunction& save) { study::gui::SaveDataAs(parent, save); }

void AddPlotExportMenu(plat::ImageBox* picture, std::function<bool(const QString&, QString&)> savePicture,
                       std::function<bool(const QString&, QString&)> saveData)
{
    study::gui::AddExportMenu(picture, std::move(savePicture), std::move(saveData));
}

void AddPlotExportButtons(QWidget* form, int pictureLeft, int dataLeft, int top, QPushButton*& savePictureButton,
                          QPushButton*& saveDataButton, SaveFunction savePicture, SaveFunction saveData)
{
    savePictureButton =
        AddButton(form, "BtSavePicture", QString::fromUtf8("Save picture\u2026"), pictureLeft, top, 100);
    saveDataButton = AddButton(form, "BtSaveData", QString::fromUtf8("Save data\u2026"), dataLeft, top, 100);
    QObject::connect(savePictureButton, &QPushButton::clicked, form,
                     [form, save = std::move(savePicture)] { SavePictureAs(form, save); });
    QObject::connect(saveDataButton, &QPushButton::clicked, form,
                     [form, save = std::move(saveData)] { SaveDataAs(form, save); });
}

} // namespace prenmoor::gui

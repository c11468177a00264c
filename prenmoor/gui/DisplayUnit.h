// "PERFORMANCE": the figures of the last run, the flow characteristics and
// the indicator card of both ends, with Clear, Print Form, the two plot
// windows and "Reset valvegear".
#pragma once

#include "FilmUnit.h"
#include "FormPrinter.h"
#include "Controls.h"
#include "KestrowLauncher.h"
#include "SessionLink.h"
#include "ValveUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace prenmoor::gui {

class TDisplayForm : public QWidget, public IPerformanceDisplay {
public:
    TDisplayForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow,
                 QWidget* parent = nullptr);
    // The two plot windows, made after this form.
    void SetPlotForms(TValveForm* valve, TFilmForm* film);
    // Controls of other windows that the plot windows should leave in reach
    // when they open (the engine form's run controls), as they leave this
    // form's buttons.
    void KeepPlotsClearOf(std::vector<QWidget*> controls);

    // What a run shows.
    void Show() override;
    void SetText(const std::string& control, const std::string& text) override;
    void SetBusy(bool busy) override;
    void DrawIndicatorCard(const TCardData& card) override;
    void SetValvePlot(const TValvePlotData& data) override;
    void SetFilmPlot(const TFilmPlotData& data) override;

    // The text of a control by name (empty for an unknown name).
    std::string Text(const std::string& control) const;

    void BtnCloseClick();   // "Clear"
    void BtPrintClick();    // "Print Form"
    void BtValveClick();    // "More Detail"
    void BtFilmClick();     // "Liquid film"
    void BtKestrowClick();  // "Reset valvegear"
    // The card picture's menu: "Save picture…" (the card as it stands, PNG
    // or SVG by the extension) and "Save data…" (the last run's card, CSV).
    bool SaveCardPicture(const QString& path, QString& problem) const;
    bool SaveCardData(const QString& path, QString& problem) const;

    QLabel *LbEngName, *LblSpeed, *LbBackCo, *LbStmV;
    QLabel *R_Stcons, *R_Ihp, *R_Effy, *R_Bpress, *R_Mep, *R_Teff, *R_MepF, *R_MepB, *R_StmF, *R_StmB;
    QLineEdit *EdSpeed, *EdCutoff, *Ed_Tcover, *EdSonic, *EdCrit, *EdCret;
    plat::ImageBox* IndCard;
    QPushButton *BtnClose, *BtPrint, *BtValve, *BtFilm, *BtKestrow;

private:
    void PlacePlotForms();
    QLabel* Result(const char* name, int top, int left = 190);
    QLineEdit* Borderless(const char* name, int left, int top, int width);

    plat::IUserInterface& ui_;
    IFormPrinter& printer_;
    IKestrowStarter& kestrow_;
    TValveForm* valve_ = nullptr;
    TFilmForm* film_ = nullptr;
    std::vector<QWidget*> keepClear_;
    std::map<std::string, QWidget*> controls_;
    QString engineName_; // the whole name LbEngName shows
    int busy_ = 0;
    TCardData card_{};
    bool haveCard_ = false;
};

} // namespace prenmoor::gui

// "PERFORMANCE": the figures of the last run, the flow characteristics and
// the indicator card of both ends, with Clear, Print Form, the two plot
// windows and "Reset valvegear". The controls are those of DisplayUnit.ui.
#pragma once

#include "FilmUnit.h"
#include "FormPrinter.h"
#include "Controls.h"
#include "KestrowLauncher.h"
#include "PerformanceDisplay.h"
#include "ValveUnit.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace prenmoor::gui {

namespace Ui {
class TDisplayForm;
}

class TDisplayForm : public QWidget, public IPerformanceDisplay {
public:
    TDisplayForm(plat::IUserInterface& ui, IFormPrinter& printer, IKestrowStarter& kestrow, QWidget* parent = nullptr);
    ~TDisplayForm() override;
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

    void BtnCloseClick();  // "Clear"
    void BtPrintClick();   // "Print Form"
    void BtValveClick();   // "More Detail"
    void BtFilmClick();    // "Liquid film"
    void BtKestrowClick(); // "Reset valvegear"
    // The card picture's menu: "Save picture…" (the card as it stands, PNG
    // or SVG by the extension) and "Save data…" (the last run's card, CSV).
    bool SaveCardPicture(const QString& path, QString& problem) const;
    bool SaveCardData(const QString& path, QString& problem) const;
    // The picture "Save picture…" and a print of the form show for the card:
    // the runs drawn on it since "Clear" with scales, title and key.
    plat::Figure CardPicture() const;
    // The runs drawn on the card since "Clear", in order.
    const std::vector<TCardData>& CardRuns() const { return cards_; }
    // The file name "Save picture…" proposes (without extension).
    QString SuggestedCardName() const;

private:
    void PlacePlotForms();

    plat::IUserInterface& ui_;
    std::unique_ptr<Ui::TDisplayForm> form_;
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
    std::vector<TCardData> cards_; // drawn since "Clear"
    void NameCardRuns();
};

} // namespace prenmoor::gui

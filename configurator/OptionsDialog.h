#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "configurator/model/EntryRules.h"
#include "configurator/model/TargetResolution.h"

namespace lumora {

class LumosetModel;
class ScreenFit;

// The options dialog: how new picture entries get their placement letter and size text. Not
// modal; its radio buttons and "show size" reach the model as they change, while the target
// resolution changes only when the dialog is accepted.
class OptionsDialog : public QWidget {
    Q_OBJECT

public:
    explicit OptionsDialog(LumosetModel& model);

    // The chosen radio button as a placement rule.
    PlacementRule rule() const;
    // Shows the dialog, restored if it was minimised, in front of the other windows, its
    // «Смена обоев» and monitors' choice as the model holds them.
    void showInFront();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeOnScreen();
    void placeWithFrame();
    void chooseFixedPlacement();
    void chooseResolutionPlacement();
    void publishChoice();
    void chooseChangeAtLogon();
    void chooseChangeEveryMinutes();
    void showRotationSettings();
    std::int32_t chosenInterval() const;
    void accept();
    std::optional<ResolutionItem> chosenResolution() const;
    void restoreStandard();
    void cancel();

    LumosetModel& model_;
    ScreenFit* fit_ = nullptr;
    bool placedWithFrame_ = false;
    QGroupBox* placementBox_ = nullptr;
    QRadioButton* alwaysCenter_ = nullptr;
    QRadioButton* alwaysTile_ = nullptr;
    QRadioButton* alwaysStretch_ = nullptr;
    QRadioButton* bestFit_ = nullptr;
    QRadioButton* byResolution_ = nullptr;
    QCheckBox* showSize_ = nullptr;
    QLabel* resolutionLabel_ = nullptr;
    QComboBox* resolutionBox_ = nullptr;
    QGroupBox* changeBox_ = nullptr;
    QRadioButton* changeAtLogon_ = nullptr;
    QRadioButton* changeEveryMinutes_ = nullptr;
    QComboBox* intervalBox_ = nullptr;
    QLabel* minutesLabel_ = nullptr;
    QCheckBox* lockScreen_ = nullptr;
    QGroupBox* monitorsBox_ = nullptr;
    QRadioButton* onePicture_ = nullptr;
    QRadioButton* picturePerMonitor_ = nullptr;
    QToolButton* standardButton_ = nullptr;
    QToolButton* cancelButton_ = nullptr;
    QToolButton* acceptButton_ = nullptr;
};

}  // namespace lumora

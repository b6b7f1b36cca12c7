/*
 * Each added button reports its toggles to onToggled, which unchecks the others when one goes
 * down; their own toggled(false) then returns early. Buttons are held by QPointer, so a deleted
 * one reads as null and is skipped.
 */
#include "configurator/widgets/SpeedButtonGroup.h"

namespace lumora {

SpeedButtonGroup::SpeedButtonGroup(QObject* parent) : QObject(parent) {}

void SpeedButtonGroup::add(QAbstractButton* button) {
    button->setCheckable(true);
    buttons_.append(button);
    connect(button, &QAbstractButton::toggled, this,
            [this, button](bool down) { onToggled(button, down); });
}

QAbstractButton* SpeedButtonGroup::down() const {
    for (const auto& button : buttons_) {
        if (button && button->isChecked()) {
            return button;
        }
    }
    return nullptr;
}

void SpeedButtonGroup::onToggled(QAbstractButton* button, bool down) {
    if (!down) {
        return;
    }
    for (const auto& other : buttons_) {
        if (other && other != button && other->isChecked()) {
            other->setChecked(false);
        }
    }
}

}  // namespace lumora

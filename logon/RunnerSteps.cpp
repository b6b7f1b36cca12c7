#include "logon/RunnerSteps.h"

#include "messages/UserMessages.h"
#include "rotation/ManualSteps.h"

namespace lumora {

void ChangePictureNow(Registry& registry, const RunnerReport& report) {
    const ShownStep shown = StepAndShow(registry, WhenPaused::Hold);
    for (const PassedOverLine& skipped : shown.step.passedOver) {
        report(UserMessages().Text(ReportText::TimedChangeFailed),
               UserMessages().Text(ReportText::PassedOverLine,
                                   {std::to_string(skipped.line), UserText(skipped.reason)}));
    }
}

void ShowPictureAgain(Registry& registry) {
    ReshowCurrent(registry);
}

}  // namespace lumora

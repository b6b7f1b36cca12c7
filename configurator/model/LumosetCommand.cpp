/*
 * Sorts each main-window command into those held back while a bulk add runs and those that stay
 * usable; the model's Allows asks it.
 */
#include "configurator/model/LumosetCommand.h"

namespace lumora {

bool WaitsForBulkAdd(LumosetCommand command) {
    switch (command) {
        case LumosetCommand::AddFile:
        case LumosetCommand::AddAll:
        case LumosetCommand::AddSelected:
        case LumosetCommand::RemoveCurrent:
        case LumosetCommand::RemoveSelected:
        case LumosetCommand::ClearList:
        case LumosetCommand::LoadList:
        case LumosetCommand::Enable:
        case LumosetCommand::Disable:
        case LumosetCommand::Exit:
            return true;
        case LumosetCommand::SaveList:
        case LumosetCommand::SetPlacement:
        case LumosetCommand::Preview:
        case LumosetCommand::Demonstration:
        case LumosetCommand::Options:
        case LumosetCommand::NextPicture:
        case LumosetCommand::PreviousPicture:
        case LumosetCommand::Pause:
            return false;
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer;
    // such a command is not held back.
    return false;
}

}  // namespace lumora

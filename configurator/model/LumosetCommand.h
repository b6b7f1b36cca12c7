#pragma once

namespace lumora {

// The main window's commands, as far as a bulk add holds them back.
enum class LumosetCommand {
    AddFile,  // a double-click in the file list
    AddAll,
    AddSelected,
    RemoveCurrent,
    RemoveSelected,
    ClearList,
    LoadList,
    SaveList,
    SetPlacement,
    Preview,
    Demonstration,
    Enable,
    Disable,
    NextPicture,
    PreviousPicture,
    Pause,
    Options,
    Exit,
};

// Whether the command waits while a bulk add runs: adding and removing entries, loading a list,
// switching the rotation and leaving the program (closing the window cancels the run instead).
// Browsing, previews, saving, the placement buttons and the options dialog stay usable: the entries
// they touch are whole at every moment the run lets events through. The next and previous picture
// and the pause touch only the rotation's files, never the list.
bool WaitsForBulkAdd(LumosetCommand command);

}  // namespace lumora

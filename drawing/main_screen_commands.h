#pragma once

// The main screen's commands, filled into its command table
// (drawing/command_table.h): every toolbar button, the canvas's buttons, the
// keys and the hardware buttons. A command changes the drawing's objects it
// is given and shows the change, opens a dialog or moves the toolbar through
// the screen's CommandRouter.

class CommandRouter;
class CommandTable;
class SettingsStore;
class Sketchbook;
class ToolbarIcons;
struct ToolState;

class MainScreenCommands {
public:
    // Adds every command to table. What it is given outlives the table.
    static void fill(CommandTable& table, CommandRouter& screen, Sketchbook& book, ToolState& tools,
                     SettingsStore& store, const ToolbarIcons& icons);
};

#include "drawing/main_screen_commands.h"

#include <memory>

#include "document/settings_store.h"
#include "document/sketchbook.h"
#include "document/tool_state.h"
#include "drawing/colour_picker_dialog.h"
#include "drawing/command_router.h"
#include "drawing/command_table.h"
#include "drawing/paper_picker_dialog.h"
#include "drawing/pencil_sets_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "i18n/translate.h"
#include "platform/key_press.h"
#include "ui/dialog_builder.h"

// A button that opens a dialog acts only while none is open.
void MainScreenCommands::fill(CommandTable& table, CommandRouter& screen, Sketchbook& book, ToolState& tools,
                              SettingsStore& store, const ToolbarIcons& icons)
{
    const auto noDialog = [&screen] { return !screen.OpenDialog(); };
    const auto always = [](const auto& action) { return [action](int32_t) { action(); }; };
    const auto colourPicker = [&screen, &book, &tools](ColourPickerDialog::Target target) {
        return std::make_unique<ColourPickerDialog>(screen.dialogContext(), book, tools, screen.drawingView(), target);
    };
    using Command = CommandTable::Command;

    // A tap on the selected pencil opens its colour picker.
    table.add(
        Command{.id = IdFirstPencil, .count = kPencilCount, .name = "pencil", .run = [=, &screen, &tools](int32_t i) {
                    if (i != tools.activePencil)
                        screen.SelectPencil(i);
                    else if (!screen.OpenDialog())
                        screen.ShowDialog(colourPicker(ColourPickerDialog::Target::Pencil));
                }});
    table.add(Command{.id = IdEraser, .name = "eraser", .run = always([&screen] { screen.SelectEraser(); })});
    table.add(Command{.id = IdClear,
                      .name = "clear",
                      .enabled = noDialog,
                      .run = always([=, &screen] {
                          if (screen.RunMessageBox([] {
                                  return askYesNo(WString::fromUtf8(Tr("Do you really want to clear the page?")));
                              })) {
                              screen.ShowDialog(colourPicker(ColourPickerDialog::Target::Page));
                              screen.ClearPage(0xFFFFFF, false);
                          }
                      })});
    table.add(Command{.id = IdUndo,
                      .name = "undo",
                      .keys = {{KeyPress::Right, KeyPress::NoModifier}, {'Z', KeyPress::Ctrl}},
                      .run = always([&screen] { screen.Undo(); })});
    table.add(Command{.id = IdRedo,
                      .name = "redo",
                      .keys = {{'Z', KeyPress::Ctrl | KeyPress::Shift}, {'Y', KeyPress::Ctrl}},
                      .run = always([&screen] { screen.Redo(); })});
    table.add(Command{.id = IdToolbarHandle,
                      .name = "handle",
                      .enabled = [&screen] { return screen.ToolbarHidden(); },
                      .run = always([&screen] { screen.ToggleToolbar(); })});
    table.add(Command{.id = IdClose,
                      .name = "close",
                      .enabled = [&screen] { return screen.CloseAllowed(); },
                      .run = always([&screen] { screen.TapCloseButton(); })});
    table.add(Command{.id = IdPageNumber,
                      .name = "page",
                      .run = always([&screen, &book] {
                          screen.TurnPage(book.current() == Sketchbook::kPageCount - 1 ? 0 : book.current() + 1);
                      })});
    table.add(Command{.id = IdPenSize, .name = "pensize", .run = always([&screen, &tools] {
                                                              tools.nextPenSize();
                                                              screen.ShowPenSize();
                                                          })});
    table.add(Command{.id = IdPaper, .name = "paper", .enabled = noDialog, .run = always([&screen, &tools, &icons] {
                                                                               screen.ShowDialog(
                                                                                   std::make_unique<PaperPickerDialog>(
                                                                                       screen.dialogContext(), tools,
                                                                                       icons, screen.drawingView()));
                                                                           })});
    table.add(Command{.id = IdPressure, .name = "pressure", .run = always([&screen, &tools] {
                                                                tools.nextPressure();
                                                                screen.ShowPressure();
                                                            })});
    table.add(Command{.id = IdSave, .name = "save", .enabled = noDialog, .run = always([&screen, &book] {
                                                                             screen.ShowDialog(
                                                                                 std::make_unique<SavePictureDialog>(
                                                                                     screen.dialogContext(), book));
                                                                         })});
    table.add(Command{.id = IdPencilSets,
                      .name = "sets",
                      .enabled = noDialog,
                      .run = always([&screen, &store, &icons] {
                          screen.ShowDialog(std::make_unique<PencilSetsDialog>(screen.dialogContext(), store, icons,
                                                                               screen.drawingView()));
                      })});

    // The hardware buttons: down and up turn the page back and on, left
    // slides the toolbar out or in.
    table.add(Command{.id = IdPageDown,
                      .buttons = {KeyPress::Down},
                      .enabled = [&book] { return book.current() > 0; },
                      .run = always([&screen, &book] { screen.TurnPage(book.current() - 1); })});
    table.add(Command{.id = IdPageUp,
                      .buttons = {KeyPress::Up},
                      .enabled = [&book] { return book.current() < Sketchbook::kPageCount - 1; },
                      .run = always([&screen, &book] { screen.TurnPage(book.current() + 1); })});
    table.add(Command{
        .id = IdToggleToolbar, .buttons = {KeyPress::Left}, .run = always([&screen] { screen.ToggleToolbar(); })});
    // Full screen, also over an open dialog (leaving it with a lock in force
    // opens the code dialog).
    table.add(Command{.id = IdFullscreen,
                      .keys = {{KeyPress::F11, KeyPress::NoModifier}},
                      .overDialogs = true,
                      .run = always([&screen] { screen.ToggleFullscreen(); })});
}

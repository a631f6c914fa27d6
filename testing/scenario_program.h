#pragma once

class WidgetLocator;

// The body of a program that runs the registered screens on the headless
// backend, played by the scenario script named by its one argument; the
// locator, when given, finds the widgets that `tap-widget` names. Exit
// status 0 when every line ran, 1 for a malformed line or a failed
// expectation, 2 when the program ended before the script.
int RunScenarioProgram(int argc, char** argv, const WidgetLocator* locator = nullptr);

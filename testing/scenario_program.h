#pragma once

// The body of a program that runs the registered screens on the headless
// backend, played by the scenario script named by its one argument. Exit
// status 0 when every line ran, 1 for a malformed line or a failed
// expectation, 2 when the program ended before the script.
int RunScenarioProgram(int argc, char** argv);

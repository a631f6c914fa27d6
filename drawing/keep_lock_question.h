#pragma once

// The question at start-up when a parent lock is stored: "Yes" puts it in
// force for this run, "No" drops it from the store. A message box rather
// than a dialog of the main screen, so it holds no widgets of its own.

class DialogHost;
class SettingsStore;

class KeepLockQuestion {
public:
    KeepLockQuestion(DialogHost& host, SettingsStore& store) : host_(host), store_(store) { }

    void ask();

private:
    DialogHost& host_;
    SettingsStore& store_;
};

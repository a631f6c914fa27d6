#pragma once

#include "document/settings_values.h"
#include "foundation/wstring.h"

#include <cstdint>
#include <string>

// Everything the program remembers between runs except the drawings: the
// pencil colours, the five stored pencil sets, the canvas colour of each page,
// the drawing state and the parent lock. The program's one store is
// theSettings(); it is filled from the registry before main runs and written
// back at exit. The values are the fields of SettingsValues
// (document/settings_values.h), read and written in place; the name of each in
// the file, its type, first-run value and range are its row of SettingsTable
// (document/settings_table.h), which the defaults, the load and the save walk.
//
// The parent-lock code is never kept as digits: `password` holds a salted
// Argon2id digest in libsodium's text form ("$argon2id$v=19$m=...,t=...,p=1$
// salt$hash"). Because the salt is random, a typed code is checked with
// codeMatches() (or verifyPassword()), never by comparing two digests.
class SettingsStore : public SettingsValues {
public:
    static constexpr int32_t KeyPathLength = 256; // wide characters, with the zero

    // Defaults, then the registry's values.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Fills buffer (KeyPathLength wide characters) with
    // "Software\Orvanta\<applicationName>", the key of the settings file.
    void keyPath(char16_t* buffer) const;
    const char16_t* applicationName() const { return u"Quillcase"; }

    // The text of the line language="CODE" of the settings file, which a
    // parent writes by hand ("de", "pt_BR"); empty without one. It is no
    // value of the table: the program reads it at start and never writes it,
    // and a save keeps the line as it keeps every name it does not know.
    std::string storedLanguage() const;
    // The text of the line printer="NAME" (a queue of the printing system),
    // written by hand and read the same way; empty for the default printer.
    std::string storedPrinter() const;

    // The default colours, page 0, pencil 0, no eraser, pen size and
    // pressure 1. The paper, the lock and the wrong codes with their wait
    // keep their values.
    void resetToDefaults();

    // Reads every value; a value that is missing, damaged or outside its
    // range takes its default. A stored code of four digits becomes its
    // digest at once. When something stands at the settings file's place
    // that cannot be read as settings (a folder, a FIFO, a device, a file
    // over 1 MiB), the run starts from the defaults, the reason goes to
    // standard error, and nothing will be saved over it (canBeSaved).
    void loadFromRegistry();

    // False when the settings of this run cannot be kept: the file's place
    // holds something that loadFromRegistry refused to read.
    bool canBeSaved() const { return unreadableFile_.empty(); }

    // The folder the settings file is kept in; empty when it is unknown.
    std::string folder() const;

    // Writes the 67 values as one replacement of the file. False when the
    // file could not be written (it is then left as it was); the reason goes
    // to standard error.
    bool saveToRegistry() const;

    // The parent lock. setPassword stores the digest of code and sets
    // passwordActive to 4; false (nothing changed) when no digest could be
    // made. hasPassword: a lock is stored and active.
    bool setPassword(const WString& code);
    bool verifyPassword(const WString& code) const;
    bool hasPassword() const { return passwordActive != 0 && password[0] != 0; }

    // The stored form as the main screen keeps it (lockPassword), and back.
    // setPasswordDigest refuses (false) a text that is not a digest.
    WString passwordDigest() const { return WString(password); }
    bool setPasswordDigest(const WString& digest);

    // A new salted digest of code; empty when it cannot be made.
    static WString digestOf(const WString& code);
    // Whether code is the code digest was made from; false for an empty or
    // malformed digest.
    static bool codeMatches(const WString& code, const WString& digest);
    // Whether text is an Argon2id digest made with the program's own cost
    // parameters, the only kind codeMatches checks.
    static bool isDigest(const char* text);

private:
    // A text value of the settings file read as it stands on disk; empty
    // when missing, a number or longer than maxLength.
    std::string storedText(const char* name, size_t maxLength) const;
    std::string unreadableFile_;
};

// The program's one store, built on first use and filled from the registry
// then; its saveToRegistry is registered to run at exit. Defined in
// document/settings_instance.cpp (library qc_settings_instance), which only
// the program executables link, so that tests never touch the user's own
// settings. A test that needs theSettings() links qc_settings_test_instance
// instead: its store starts from the defaults and reads and writes no file.
SettingsStore& theSettings();

#include "drawing/keep_lock_question.h"

#include "document/settings_store.h"
#include "drawing/parent_lock.h"
#include "i18n/translate.h"
#include "ui/dialog_builder.h"

// A lock whose digest is missing or damaged could never be opened again; the
// store already treats it as no lock, and so does this run.
bool KeepLockQuestion::lockStored(const SettingsStore& store)
{
    return store.passwordActive != 0 && SettingsStore::isDigest(store.password);
}

KeepLockQuestion::Answer KeepLockQuestion::ask()
{
    if (!lockStored(store_))
        return Answer::NoLock;
    // The lock is in force before the question is up, so that nothing that
    // happens while it waits (a close request) finds the program unlocked.
    lock_.setInForce(store_.passwordDigest());
    if (askYesNo(WString::fromUtf8(Tr("A parent lock code has been set. Do you want to keep the parent lock on?"))))
        return Answer::Keep;
    return Answer::RemoveLock;
}
